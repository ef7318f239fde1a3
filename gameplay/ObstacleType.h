#pragma once
// What one slot of a run holds.
#include <cstdint>
#include <vector>

enum ObstacleType : int32_t {
    ObstacleGap = -1,     // no stone
    ObstacleStone = 0,    // a stone to land on
    ObstacleSupply = 1,   // a stone carrying gold
};

// Slot types in sequence order.
using ObstaclePattern = std::vector<ObstacleType>;
