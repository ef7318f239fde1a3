/*
 * Renders the notes one after another into a single sample buffer, shaping each with its own fade
 * in and out. Phase restarts with each note, but the noise state runs on, so bursts differ while
 * its fixed seed keeps output repeatable.
 */
#include "build/Synth.h"

#include <algorithm>
#include <cmath>

namespace ag {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double wave(Waveform w, double phase, uint32_t& noise) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Waveform::Sine: return std::sin(kTwoPi * p);
        case Waveform::Square: return p < 0.5 ? 0.7 : -0.7;
        case Waveform::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Waveform::Saw: return (2 * p - 1) * 0.8;
        case Waveform::Noise:
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 span 0 to just under 2, hence -1 to 1 before
            // scaling.
            return (static_cast<double>(noise >> 8) / 8388608.0 - 1.0) * 0.8;
    }
    return 0;
}

}  // namespace

std::vector<int16_t> synthesize(const SoundEntry& s) {
    std::vector<int16_t> out;
    size_t perNote = static_cast<size_t>(std::lround(s.noteSeconds * s.sampleRate));
    out.reserve(perNote * s.notes.size());
    uint32_t noise = 0x2545F491u;
    for (double freq : s.notes) {
        double phase = 0;
        double attack = std::max(1.0, s.attack * s.sampleRate);
        double release = std::max(1.0, s.release * s.sampleRate);
        for (size_t i = 0; i < perNote; ++i) {
            double t = perNote > 1 ? static_cast<double>(i) / static_cast<double>(perNote - 1) : 0.0;
            double f = s.toFrequency > 0 ? freq + (s.toFrequency - freq) * t : freq;
            // With an attack of 80 samples, the first has gain 1/80 and the 80th reaches 1.
            double env = std::min({1.0, (i + 1) / attack, (perNote - i) / release});
            double v = wave(s.wave, phase, noise) * env * s.volume;
            out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0)));
            // Adding up phase step by step keeps the wave continuous while a glide changes its
            // frequency.
            phase += f / s.sampleRate;
        }
    }
    return out;
}

}  // namespace ag
