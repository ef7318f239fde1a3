#pragma once
// The hand-made slot patterns of a run. A run opens with one pattern of the first list followed
// by one of the second, then goes on through the third list for ever. Every pattern starts with
// a stone and has no two gaps in a row, also where patterns meet, so every slot can be left by a
// small or a large jump.
#include <vector>

#include "gameplay/ObstacleType.h"

const std::vector<ObstaclePattern>& openingFirstPatterns();   // 4 patterns
const std::vector<ObstaclePattern>& openingSecondPatterns();  // 4 patterns
const std::vector<ObstaclePattern>& endlessPatterns();        // 5 patterns

// One letter per slot: 'o' a stone, 'g' a stone with gold, 'x' a gap (anything else: a stone).
ObstaclePattern obstaclePatternFromText(const char* slots);
