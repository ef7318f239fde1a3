#pragma once
// The stored set of challenge ids whose won stake was already celebrated: pruned to the ids of
// the current record list, extended when a won result is first opened.
#include <set>
#include <vector>

#include "platform/KRPlatformRecords.h"

std::set<int> getCollectedWins();
void setCollectedWins(const std::set<int>& ids);
// Drops every stored id that is not the challenge id of one of `records`.
void pruneCollectedWins(const std::vector<ChallengeRecordInfo>& records);
// Adds `challengeId` and stores the set; false when it was already there.
bool addCollectedWin(int challengeId);
