/*
 * Checks how TovaSound's numbered effects and music, and the KRSoundHelper switch behind them,
 * turn into calls on the audio backend. The backend only records, so the tests count and inspect
 * its calls by kind. The switch decides whether a request gets that far, and it is stored through
 * KRUserData so that initData can read it back. Both classes keep their state for the whole
 * process, so the fixture sets the switch before and after each test.
 */
#include "roles/TovaSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KRUserData.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "roles/KRSoundHelper.h"
#include "testing/Harness.h"

namespace {

using Kind = eng::AudioCall::Kind;

class TovaSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        TovaSound::init();
        KRSoundHelper::GetInstance()->setMusicOn(true);
        // The preloads made by init are dropped from the record, so a test that looks at them has
        // to call init again.
        h.audio().clear();
    }
    void TearDown() override { KRSoundHelper::GetInstance()->setMusicOn(true); }
    size_t count(Kind kind) { return h.audio().callsOf(kind).size(); }
    mrtest::Harness h;
};

TEST_F(TovaSoundTest, InitPreloadsEveryEffectThenTheMusicInCatalogueOrder) {
    TovaSound::init();
    std::vector<std::string> preloaded;
    // The music file is recorded as a PreloadEffect call like the eight effects, and comes last.
    for (const auto& c : h.audio().callsOf(Kind::PreloadEffect)) preloaded.push_back(c.path);
    EXPECT_EQ(preloaded, (std::vector<std::string>{
                             "SoundFiles/Eff_Btn.mp3", "SoundFiles/Eff_Dead.mp3", "SoundFiles/Eff_Fall.mp3",
                             "SoundFiles/Eff_Score.mp3", "SoundFiles/Eff_Uiopen.mp3", "SoundFiles/Eff_UIslide.mp3",
                             "SoundFiles/Eff_Bon.mp3", "SoundFiles/Eff_Coin.mp3", "SoundFiles/Mus_Main.mp3"}));
}

TEST_F(TovaSoundTest, EffectsPlayByNumberOnceOrLoopingAndStopById) {
    const int id = TovaSound::playSound(SOUND_SCORE, true);
    EXPECT_GT(id, 0);
    const auto play = h.audio().callsOf(Kind::PlayEffect).back();
    EXPECT_EQ(play.path, "SoundFiles/Eff_Score.mp3");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.pitch, 1.0f);
    EXPECT_FLOAT_EQ(play.pan, 0.0f);
    EXPECT_FLOAT_EQ(play.gain, 1.0f);
    TovaSound::stopSound(id);
    ASSERT_EQ(count(Kind::StopEffect), 1u);
    EXPECT_EQ(h.audio().callsOf(Kind::StopEffect)[0].id, static_cast<unsigned>(id));

    // The refused number uses up no id, which is why the next effect gets id + 1.
    EXPECT_EQ(TovaSound::playSound(42, false), -1);  // not in the catalogue
    EXPECT_EQ(TovaSound::playSound("SoundFiles/one12.mp3", false), id + 1);
}

TEST_F(TovaSoundTest, SwitchOffSilencesEffectsAndTheirStops) {
    KRSoundHelper::GetInstance()->setMusicOn(false);
    EXPECT_EQ(TovaSound::playSound(3, true), -1);
    // Stopping with the -1 of a refused play must not reach the backend, so a caller may pass on
    // the id unchecked.
    TovaSound::stopSound(-1);
    TovaSound::playMusic(MUSIC_MAIN);
    EXPECT_EQ(count(Kind::PlayEffect), 0u);
    EXPECT_EQ(count(Kind::StopEffect), 0u);
    EXPECT_EQ(count(Kind::PlayMusic), 0u);
}

TEST_F(TovaSoundTest, MusicStartsOnceLoopingWhateverIsAsked) {
    // Asks for a single play, yet the recorded call loops. The second request finds the track
    // playing and adds no call.
    TovaSound::playMusic(0, false);
    TovaSound::playMusic(0);
    ASSERT_EQ(count(Kind::PlayMusic), 1u);
    EXPECT_EQ(h.audio().callsOf(Kind::PlayMusic)[0].path, "SoundFiles/Mus_Main.mp3");
    EXPECT_TRUE(h.audio().callsOf(Kind::PlayMusic)[0].loop);
    TovaSound::playMusic(7);  // no such track
    EXPECT_EQ(count(Kind::PlayMusic), 1u);

    TovaSound::stopBackGroundSound();
    TovaSound::stopBackGroundSound();  // only a playing track is stopped
    EXPECT_EQ(count(Kind::StopMusic), 1u);
}

TEST_F(TovaSoundTest, BackgroundPausesOnlyPlayingMusicAndAlwaysAsksToResume) {
    KRSoundHelper* helper = KRSoundHelper::GetInstance();
    helper->pauseBackGroundSound();
    helper->resumeBackGroundSound();
    EXPECT_EQ(count(Kind::PauseMusic), 0u);
    // Resume reaches the backend even though nothing was paused, while the pause before it was
    // held back. After the second round the counts are therefore 1 pause and 2 resumes.
    EXPECT_EQ(count(Kind::ResumeMusic), 1u);

    TovaSound::playMusic(MUSIC_MAIN);
    helper->pauseBackGroundSound();
    EXPECT_FALSE(helper->isBackGroundSoundPlaying());
    helper->resumeBackGroundSound();
    EXPECT_EQ(count(Kind::PauseMusic), 1u);
    EXPECT_EQ(count(Kind::ResumeMusic), 2u);
    EXPECT_TRUE(helper->isBackGroundSoundPlaying());
}

TEST_F(TovaSoundTest, SwitchIsStoredEncryptedAndReadAtStart) {
    KRSoundHelper* helper = KRSoundHelper::GetInstance();
    helper->initData();
    EXPECT_TRUE(helper->getMusicOn());  // default on

    // Sound off at start: no music, no effect; switching on starts the music at once.
    KRUserData::setBoolForKey(KRSoundHelper::kSoundOnKey, false);
    // Reads the switch again from the store, as at a start; the value was written behind the
    // helper's back.
    helper->initData();
    EXPECT_FALSE(helper->getMusicOn());
    TovaSound::playMusic(MUSIC_MAIN);
    TovaSound::playSound(SOUND_BTN);
    EXPECT_EQ(count(Kind::PlayMusic), 0u);
    EXPECT_EQ(count(Kind::PlayEffect), 0u);
    TovaSound::turnSoundOn();
    EXPECT_EQ(count(Kind::PlayMusic), 1u);
    // The default passed here is the opposite of the expected value, so a missing entry would
    // fail. The check after switching off passes true for the same reason.
    EXPECT_TRUE(KRUserData::getBoolForKey(KRSoundHelper::kSoundOnKey, false));

    // A looping effect is started so that switching off has something to stop; the id checked at
    // the end shows that it really began.
    const int loop = TovaSound::playSound(SOUND_SCORE, true);
    TovaSound::turnSoundOff();
    EXPECT_EQ(count(Kind::StopMusic), 1u);
    EXPECT_EQ(count(Kind::StopAllEffects), 1u);
    EXPECT_FALSE(helper->getMusicOn());
    EXPECT_FALSE(KRUserData::getBoolForKey(KRSoundHelper::kSoundOnKey, true));
    // Reads the stored text without decoding it: a plain "0" here would mean that the switch had
    // been written unencrypted.
    EXPECT_NE(KRUserData::getFromLocal(KRSoundHelper::kSoundOnKey), "0");
    EXPECT_GT(loop, 0);
}

}  // namespace
