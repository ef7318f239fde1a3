// The phone's sound and shell through JNI, against recording Java stand-ins of the engine's sound
// helper and of the activity's shell: what reaches Java, with which names and ids, from a thread
// the VM did not start; what stays native (the music state); what is never sent.
#include <gtest/gtest.h>

#include <thread>

#include "engine/android/JniAudioBackend.h"
#include "engine/android/JniShell.h"
#include "engine/base/Log.h"
#include "engine/base/MessageBox.h"
#include "engine/io/FileUtils.h"
#include "tests/phone/PhoneJvm.h"

namespace {

class PhoneJniTest : public ::testing::Test {
protected:
    PhoneJniTest() {
        eng::FileUtils::instance().setSearchPaths({MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR});
        // The sink captures this and appends without a lock, so the destructor has to put the
        // previous sink back before log_ goes, and tests read log_ only once their GL thread is
        // joined.
        previous_ = eng::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    ~PhoneJniTest() override {
        eng::setLogSink(previous_);
        eng::FileUtils::instance().reset();
    }
    // Expected paths are built under the generated folder alone, so a sound used here must be
    // found there and not in the authored folder, which is listed first.
    static std::string full(const std::string& name) { return std::string(MR_GENERATED_ASSETS_DIR) + "/" + name; }

    std::vector<std::string> log_;
    eng::LogSink previous_;
};

// The recorder's whole list is compared in order, so a call that should have stayed native fails
// the test just as a missing one does.
TEST_F(PhoneJniTest, TheSoundHelperGetsEveryCallWithTheFoundNameAndItsStreamIds) {
    ASSERT_NE(phonetest::jvm(), nullptr);
    jobject sound = phonetest::newObject("com/mintleaf/phone/RecordingSound");
    ASSERT_NE(sound, nullptr);
    // Made on the UI thread, used on the GL thread: a thread the VM attaches on its first call.
    eng::JniAudioBackend audio(phonetest::env(), sound);
    std::thread gl([&] {
        audio.preloadEffect("SoundFiles/Eff_Btn.mp3");
        // The ids come back from the Java side: the record shows 1 and 2 as the results of these
        // two playEffect calls, and the pause, resume and stop below use them.
        EXPECT_EQ(audio.playEffect("SoundFiles/Eff_Btn.mp3", false, 1.f, 0.f, 0.5f), 1u);
        EXPECT_EQ(audio.playEffect("SoundFiles/Eff_Coin.mp3", true, 1.f, 0.f, 1.f), 2u);
        audio.pauseEffect(2);
        audio.resumeEffect(2);
        audio.stopEffect(1);
        audio.stopEffect(0);  // nothing plays under 0
        // A name that is not found gives 0 and leaves no playEffect entry in the record; the log
        // line checked at the end is its only trace.
        EXPECT_EQ(audio.playEffect("SoundFiles/none.mp3", false, 1.f, 0.f, 1.f), 0u);
        audio.pauseMusic();  // nothing plays yet: nothing to pause
        audio.playMusic("SoundFiles/Eff_Bon.mp3", true);
        EXPECT_TRUE(audio.isMusicPlaying());
        audio.pauseMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
        audio.resumeMusic();
        // Two resumes in a row leave a single resumeMusic in the expected list, because the music
        // state kept natively drops the second.
        audio.resumeMusic();  // playing already
        audio.setMusicVolume(0.25f);
        audio.setEffectsVolume(0.5f);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
        audio.pauseAllEffects();
        audio.resumeAllEffects();
        audio.stopAllEffects();
        audio.stopMusic();
        audio.unloadEffect("SoundFiles/Eff_Btn.mp3");
    });
    // The join comes before the record and log_ are read, so everything the GL thread did is
    // complete and visible here.
    gl.join();
    const std::string btn = full("SoundFiles/Eff_Btn.mp3"), coin = full("SoundFiles/Eff_Coin.mp3");
    EXPECT_EQ(phonetest::calls(sound),
              (std::vector<std::string>{"preloadEffect " + btn, "playEffect " + btn + " false 1.0 0.0 0.5 -> 1",
                                        "playEffect " + coin + " true 1.0 0.0 1.0 -> 2", "pauseEffect 2",
                                        "resumeEffect 2", "stopEffect 1",
                                        "playMusic " + full("SoundFiles/Eff_Bon.mp3") + " true", "pauseMusic",
                                        "resumeMusic", "setMusicVolume 0.25", "setEffectsVolume 0.5",
                                        "pauseAllEffects", "resumeAllEffects", "stopAllEffects", "stopMusic",
                                        "unloadEffect " + btn}));
    bool reported = false;
    for (const std::string& line : log_) reported = reported || line == "JniAudioBackend: no sound file \"SoundFiles/none.mp3\"";
    EXPECT_TRUE(reported);
    phonetest::env()->DeleteLocalRef(sound);
}

TEST_F(PhoneJniTest, TheShellShowsTheMessageBoxAndHearsTheUnusedBackKey) {
    ASSERT_NE(phonetest::jvm(), nullptr);
    jobject recorder = phonetest::newObject("com/mintleaf/phone/RecordingShell");
    ASSERT_NE(recorder, nullptr);
    auto shell = std::make_shared<eng::JniShell>(phonetest::env(), recorder);
    // The presenter is global, so the previous one is kept and put back after the join; otherwise
    // later message boxes would still go to this test's shell.
    eng::MessageBox::Presenter previous = eng::MessageBox::setPresenter(eng::JniShell::presenter(shell));
    std::thread gl([&] {
        // The last character lies outside the 16-bit range: four bytes in standard UTF-8 but a
        // surrogate pair in Java, so the text survives only if it is converted both ways and not
        // passed to JNI as raw bytes.
        eng::MessageBox::show("Revive", "No video right now \xE2\x80\x94 try later \xF0\x9F\x8E\xAC");
        eng::JniShell::backKeyCall(shell)();
    });
    gl.join();
    eng::MessageBox::setPresenter(previous);
    EXPECT_EQ(phonetest::calls(recorder),
              (std::vector<std::string>{"messagebox Revive: No video right now \xE2\x80\x94 try later \xF0\x9F\x8E\xAC",
                                        "backunused"}));
    phonetest::env()->DeleteLocalRef(recorder);
}

// A plain java.lang.Object has none of the helper's methods, so each lookup fails; the calls must
// still return normally, and playEffect gives 0 even for a sound that exists.
TEST_F(PhoneJniTest, AHelperWithoutTheMethodsIsLoggedOnceAndNeverCalled) {
    ASSERT_NE(phonetest::jvm(), nullptr);
    jobject notAHelper = phonetest::newObject("java/lang/Object");
    ASSERT_NE(notAHelper, nullptr);
    eng::JniAudioBackend audio(phonetest::env(), notAHelper);
    audio.stopMusic();
    audio.stopMusic();
    EXPECT_EQ(audio.playEffect("SoundFiles/Eff_Btn.mp3", false, 1.f, 0.f, 1.f), 0u);
    int said = 0;
    // Only the exact stopMusic line is counted, so two failed calls must add up to 1, whatever is
    // logged for playEffect.
    for (const std::string& line : log_) said += line == "JavaPeer: EngineSound.stopMusic cannot be called (said once)";
    EXPECT_EQ(said, 1);
    phonetest::env()->DeleteLocalRef(notAHelper);
}

}  // namespace
