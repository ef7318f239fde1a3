#pragma once
// Shared by the answer readers that carry rank lists.
#include <vector>

#include "platform/KRPlatformRecords.h"

namespace KRPlatformJson {

// Sorts by rank ascending. The order is exactly std::sort's on the records by rank (equal ranks
// included), but only small (rank, position) pairs are moved while sorting; each record moves once.
void sortByRank(std::vector<RankUserInfo>& users);

}  // namespace KRPlatformJson
