// Sounds: the synthesizer is deterministic and shaped as asked; the files are real WAV / MP3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "build/Synth.h"
#include "formats/AudioFile.h"

namespace {

ag::SoundEntry tone(ag::Waveform w, std::vector<double> notes, double seconds) {
    ag::SoundEntry s;
    s.wave = w;
    s.notes = std::move(notes);
    s.noteSeconds = seconds;
    return s;
}

// Counts rising zero crossings: one per period of a clean tone.
int risingCrossings(const std::vector<int16_t>& v, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += v[i - 1] < 0 && v[i] >= 0;
    return n;
}

TEST(Sound, ToneHasItsLengthPitchAndEnvelope) {
    ag::SoundEntry s = tone(ag::Waveform::Sine, {441.0, 882.0}, 0.5);
    std::vector<int16_t> a = ag::synthesize(s);
    ASSERT_EQ(a.size(), static_cast<size_t>(22050));  // two notes of half a second
    EXPECT_EQ(a, ag::synthesize(s));
    size_t half = a.size() / 2;
    EXPECT_NEAR(risingCrossings(a, 0, half), 220, 2);
    EXPECT_NEAR(risingCrossings(a, half, a.size()), 441, 2);
    // Fades in and out: the ends are quiet, the middle is loud.
    EXPECT_LT(std::abs(a.front()), 1000);
    EXPECT_LT(std::abs(a.back()), 1000);
    int16_t peak = *std::max_element(a.begin(), a.end());
    EXPECT_NEAR(peak, 0.6 * 32000, 200);
}

TEST(Sound, NoiseIsDeterministicButNotPeriodic) {
    ag::SoundEntry s = tone(ag::Waveform::Noise, {440.0}, 0.1);
    std::vector<int16_t> a = ag::synthesize(s);
    EXPECT_EQ(a, ag::synthesize(s));
    size_t distinct = 0;
    for (size_t i = 1; i < a.size(); ++i) distinct += a[i] != a[i - 1];
    EXPECT_GT(distinct, a.size() * 9 / 10);
}

TEST(Sound, WavHeaderDescribesTheSamples) {
    std::vector<int16_t> samples = {0, 1000, -1000, 32000};
    std::vector<uint8_t> wav = ag::encodeWav(samples, 22050);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[22], 1);                                    // mono
    EXPECT_EQ(wav[24] | (wav[25] << 8), 22050);               // rate
    EXPECT_EQ(wav[34], 16);                                   // bits
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(wav[40], 8);
    EXPECT_EQ(static_cast<int16_t>(wav[46] | (wav[47] << 8)), 1000);
}

TEST(Sound, Mp3IsAStreamOfLayerThreeFrames) {
    if (!ag::mp3EncoderAvailable()) GTEST_SKIP() << "built without LAME";
    std::vector<int16_t> samples = ag::synthesize(tone(ag::Waveform::Triangle, {660.0}, 0.4));
    std::string error;
    std::vector<uint8_t> mp3 = ag::encodeMp3(samples, 22050, error);
    ASSERT_FALSE(mp3.empty()) << error;
    EXPECT_EQ(mp3, ag::encodeMp3(samples, 22050, error));
    // Walk the frame headers: MPEG-2 layer III at 22050 Hz, 64 kbit/s: 72 * 64000 / 22050 bytes.
    size_t at = 0;
    int frames = 0;
    while (at + 4 <= mp3.size()) {
        ASSERT_EQ(mp3[at], 0xFF) << "frame " << frames;
        ASSERT_EQ(mp3[at + 1] & 0xFE, 0xF2) << "MPEG-2, layer III";
        int padding = (mp3[at + 2] >> 1) & 1;
        at += 72 * 64000 / 22050 + static_cast<size_t>(padding);
        ++frames;
    }
    EXPECT_EQ(at, mp3.size());
    // 576 samples per frame cover the sound (plus the encoder's delay).
    EXPECT_GE(frames * 576, static_cast<int>(samples.size()));
}

}  // namespace
