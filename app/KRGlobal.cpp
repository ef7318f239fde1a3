/*
 * Runs the start-up steps and holds the last score in memory, while the best score is read from
 * and written to KRUserData on each request.
 */
#include "app/KRGlobal.h"

#include <cstdlib>

#include "app/KRGameHelper.h"
#include "app/KRUserData.h"
#include "engine/base/Clock.h"

KRGlobal* KRGlobal::GetInstance() {
    static KRGlobal* instance = [] {
        // Seeding sits in the static's initialiser, so later calls cannot restart the random
        // sequence.
        srand48(static_cast<long>(eng::Clock::now()));
        return new KRGlobal();
    }();
    return instance;
}

void KRGlobal::initGame() {
    KRGameHelper::initData();
    if (soundInit_) soundInit_();
    KRUserData::initData();
}

void KRGlobal::setGameScore(int score) { GetInstance()->gameScore_ = score; }

int KRGlobal::getGameScore() { return GetInstance()->gameScore_; }

int KRGlobal::getUserBestScore() { return KRUserData::getIntForKey(kUserScoreKey, 0); }

void KRGlobal::saveUserScore() {
    const int score = getGameScore();
    // An equal score is not written again; 99999 can still become the best, 100000 leaves the old
    // one.
    if (getUserBestScore() >= score || score > kMaxStoredScore) return;
    KRUserData::setIntForKey(kUserScoreKey, score);
    KRUserData::flush();
}
