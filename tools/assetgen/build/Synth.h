#pragma once
// Short synthesized sounds: tones, glides, noise bursts and little note sequences.
#include <cstdint>
#include <vector>

#include "manifest/Manifest.h"

namespace ag {

// Mono 16-bit samples at s.sampleRate; the same entry always gives the same samples.
std::vector<int16_t> synthesize(const SoundEntry& s);

}  // namespace ag
