/*
 * Drives the shared audio engine through its public calls and checks two results: the calls that
 * reach the installed backend, and the state the engine reports itself. The fixture hands the
 * engine a backend that turns each call into a line of text, and the tests read those lines
 * through a raw pointer. Because the engine is a single shared instance, the backend goes in
 * before each fixture test and comes out after it. The final test works with no backend at all.
 */
#include "engine/audio/AudioEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/RecordingAudioBackend.h"

namespace {

using eng::AudioCall;
using eng::AudioEngine;
using eng::RecordingAudioBackend;
using testing::ElementsAre;

class AudioEngineTest : public testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, which leaves the unique_ptr empty; the tests still need a way to
        // read the recording.
        recorder = backend.get();
        audio.setBackend(std::move(backend));
    }
    // The engine outlives the fixture, so without this the recording backend would stay installed
    // for later code that uses the same instance.
    void TearDown() override { audio.setBackend(nullptr); }

    AudioEngine& audio = AudioEngine::instance();
    RecordingAudioBackend* recorder = nullptr;
};

TEST_F(AudioEngineTest, EveryCallReachesTheBackendInOrder) {
    audio.preloadEffect("SoundFiles/Eff_Dead.mp3");
    audio.playMusic("SoundFiles/bg.mp3", true);
    AudioEngine::EffectId a = audio.playEffect("SoundFiles/Eff_Dead.mp3");
    AudioEngine::EffectId b = audio.playEffect("SoundFiles/count.mp3", true, 1.5f, -0.5f, 0.25f);
    audio.pauseEffect(b);
    audio.resumeEffect(b);
    audio.stopEffect(b);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.pauseMusic();
    audio.resumeMusic();
    audio.stopMusic();
    audio.unloadEffect("SoundFiles/Eff_Dead.mp3");

    // A started effect gets a nonzero id, even for the same sound file as an earlier preload.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b) << "every effect gets its own id";
    EXPECT_THAT(recorder->describe(),
                ElementsAre("PreloadEffect SoundFiles/Eff_Dead.mp3", "PlayMusic SoundFiles/bg.mp3 loop=1",
                            "PlayEffect SoundFiles/Eff_Dead.mp3 loop=0 id=" + std::to_string(a),
                            "PlayEffect SoundFiles/count.mp3 loop=1 id=" + std::to_string(b),
                            "PauseEffect id=" + std::to_string(b), "ResumeEffect id=" + std::to_string(b),
                            "StopEffect id=" + std::to_string(b), "PauseAllEffects", "ResumeAllEffects",
                            "StopAllEffects", "PauseMusic", "ResumeMusic", "StopMusic",
                            "UnloadEffect SoundFiles/Eff_Dead.mp3"));
    // The text lines leave out pitch, pan and gain, so these are read from the recorded calls. The
    // first effect was started with its path alone and shows the defaults 1, 0 and 1.
    auto effects = recorder->callsOf(AudioCall::Kind::PlayEffect);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].pitch, 1.0f);
    EXPECT_EQ(effects[0].pan, 0.0f);
    EXPECT_EQ(effects[0].gain, 1.0f);
    EXPECT_EQ(effects[1].pitch, 1.5f);
    EXPECT_EQ(effects[1].pan, -0.5f);
    EXPECT_EQ(effects[1].gain, 0.25f);
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying()) << "resume without a paused track plays nothing";
    audio.playMusic("bg.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(recorder->currentMusic(), "bg.mp3");
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    // A stop leaves no paused track behind, so pausing and resuming after it must not bring the
    // old music back.
    audio.pauseMusic();
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreKeptAndClamped) {
    audio.setMusicVolume(0.2f);
    EXPECT_EQ(audio.getMusicVolume(), 0.2f);
    audio.setMusicVolume(3.0f);
    EXPECT_EQ(audio.getMusicVolume(), 1.0f);
    audio.setEffectsVolume(-1.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    // NaN compares false with both bounds, so a plain clamp could let it through; it has to come
    // out as 0.
    audio.setEffectsVolume(std::nanf(""));
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    // The backend gets the clamped values: 3 arrives as 1, and -1 and NaN both arrive as 0.
    EXPECT_THAT(recorder->describe(),
                ElementsAre("SetMusicVolume 0.2", "SetMusicVolume 1", "SetEffectsVolume 0", "SetEffectsVolume 0"));
}

TEST(AudioEngineDefault, WithoutABackendItIsSilentButKeepsState) {
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackend(nullptr);
    audio.playMusic("bg.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    // Ids don't depend on a backend: the caller still gets a nonzero one when nothing can be
    // heard.
    EXPECT_NE(audio.playEffect("x.mp3"), 0u);
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

}  // namespace
