/*
 * Keeps a set of ids as one text value in TovaGlobal. Each change reads the text into a set,
 * alters the set and writes all of it back.
 */
#include "social/KRChallengeWins.h"

#include <string>

#include "app/KRTextHelpers.h"
#include "app/TovaGlobal.h"

std::set<int> getCollectedWins() {
    std::set<int> ids;
    strToInts(TovaGlobal::getHaveGetWinChallenge().c_str(), ids);
    return ids;
}

void setCollectedWins(const std::set<int>& ids) {
    std::string text;
    intsTostr(ids, text);
    TovaGlobal::setHaveGetWinChallenge(text);
}

void pruneCollectedWins(const std::vector<ChallengeRecordInfo>& records) {
    std::set<int> current;
    for (const ChallengeRecordInfo& record : records) current.insert(record.challengeId);
    std::set<int> kept;
    // Only ids found in both sets survive, so an empty record list empties the store.
    for (int id : getCollectedWins())
        if (current.count(id)) kept.insert(id);
    setCollectedWins(kept);
}

bool addCollectedWin(int challengeId) {
    std::set<int> ids = getCollectedWins();
    // A duplicate id returns here before anything is written.
    if (!ids.insert(challengeId).second) return false;
    setCollectedWins(ids);
    return true;
}
