#pragma once
// The cipher's initialisation constants: 18 P-words and four 256-word S-boxes.
#include <cstdint>

extern const uint32_t kBlowFishInitP[18];
extern const uint32_t kBlowFishInitS[4][256];
