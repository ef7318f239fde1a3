// The SDL_mixer player on SDL's dummy audio driver: real decoding and mixing channels, no
// sound card needed.
#include "engine/audio/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace {

// Relative to the search paths that SetUp gives to FileUtils.
constexpr const char* kSound = "SoundFiles/test.mp3";

class SdlMixerAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before open(), since SDL looks at the variable when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::FileUtils::instance().setSearchPaths({MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR});
        // The sink and countLogged take the same lock, so a line logged from another thread cannot
        // collide with a count.
        previous_ = eng::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            log_.push_back(line);
        });
        audio_ = eng::SdlMixerAudioBackend::open();
        if (!audio_) GTEST_SKIP() << "SDL_mixer cannot open the dummy driver";
    }
    void TearDown() override {
        // The backend goes first, so anything it logs while closing still reaches the sink. The
        // old sink then comes back before the fixture is destroyed, because the lambda holds a
        // pointer to it.
        audio_.reset();
        eng::setLogSink(previous_);
        eng::FileUtils::instance().reset();
    }
    int countLogged(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const std::string& l : log_) n += l.find(part) != std::string::npos;
        return n;
    }

    std::unique_ptr<eng::SdlMixerAudioBackend> audio_;
    eng::LogSink previous_;
    std::mutex mutex_;
    std::vector<std::string> log_;
};

// Ids start at 1, as 0 is the answer when nothing was played. A second play of the same file gets
// its own id and channel but shares the decoded sound, and channelOf gives -1 once an id no longer
// plays.
TEST_F(SdlMixerAudioBackendTest, EffectsPlayUnderFreshIdsOnTheirOwnChannels) {
    const auto a = audio_->playEffect(kSound, true, 1.f, 0.f, 1.f);
    const auto b = audio_->playEffect(kSound, true, 1.f, -0.5f, 0.5f);
    ASSERT_GE(a, 1u);
    EXPECT_GT(b, a);
    ASSERT_GE(audio_->channelOf(a), 0);
    EXPECT_NE(audio_->channelOf(a), audio_->channelOf(b));
    EXPECT_EQ(audio_->loadedEffectCount(), 1u) << "one decoded copy per file";
    audio_->stopEffect(a);
    EXPECT_EQ(audio_->channelOf(a), -1);
    EXPECT_GE(audio_->channelOf(b), 0) << "stopping one leaves the other";
    audio_->stopAllEffects();
    EXPECT_EQ(audio_->channelOf(b), -1);
}

// Two plays and a preload of the same missing file leave one log line, so the failure is
// remembered by path. The missing music file has a line of its own.
TEST_F(SdlMixerAudioBackendTest, AMissingFileLogsOnceAndPlaysNothing) {
    EXPECT_EQ(audio_->playEffect("SoundFiles/none.mp3", false, 1.f, 0.f, 1.f), 0u);
    EXPECT_EQ(audio_->playEffect("SoundFiles/none.mp3", false, 1.f, 0.f, 1.f), 0u);
    audio_->preloadEffect("SoundFiles/none.mp3");
    EXPECT_EQ(countLogged("SoundFiles/none.mp3"), 1);
    audio_->playMusic("SoundFiles/nomusic.mp3", true);
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(countLogged("SoundFiles/nomusic.mp3"), 1);
}

TEST_F(SdlMixerAudioBackendTest, MusicPausesResumesAndStops) {
    audio_->playMusic(kSound, true);
    EXPECT_TRUE(audio_->isMusicPlaying());
    audio_->pauseMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
    audio_->resumeMusic();
    EXPECT_TRUE(audio_->isMusicPlaying());
    audio_->setMusicVolume(2.f);
    // Volumes above 1 are cut to 1, so the 2 set before reads back as 1.
    EXPECT_FLOAT_EQ(audio_->getMusicVolume(), 1.f);
    audio_->stopMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
    audio_->resumeMusic();
    EXPECT_FALSE(audio_->isMusicPlaying()) << "nothing to resume after a stop";
}

TEST_F(SdlMixerAudioBackendTest, UnloadingStopsWhatPlaysTheFile) {
    audio_->preloadEffect(kSound);
    EXPECT_EQ(audio_->loadedEffectCount(), 1u);
    const auto id = audio_->playEffect(kSound, true, 1.f, 0.f, 1.f);
    ASSERT_GE(audio_->channelOf(id), 0);
    audio_->unloadEffect(kSound);
    EXPECT_EQ(audio_->loadedEffectCount(), 0u);
    // Unloading must also end the looping effect, so that no id still points to a channel playing
    // a sound that is gone.
    EXPECT_EQ(audio_->channelOf(id), -1);
    EXPECT_GE(audio_->playEffect(kSound, false, 1.f, 0.f, 1.f), 1u) << "loaded again on the next play";
}

// Opening with `driver` while stderr goes to a file: what was printed, and the backend.
struct QuietOpen {
    std::string printed;
    std::string why;
    bool opened = false;
};
// Redirects descriptor 2 itself, because C libraries such as ALSA write there without passing
// through the log. The driver variable stays changed afterwards; the fixture sets its own in
// SetUp.
QuietOpen openCapturingStderr(const char* driver) {
    QuietOpen r;
    setenv("SDL_AUDIODRIVER", driver, 1);
    // A writable array, since mkstemp puts the real name in place of the X characters.
    char path[] = "/tmp/mixer_stderr_XXXXXX";
    const int file = mkstemp(path);
    const int saved = dup(2);
    dup2(file, 2);
    std::vector<std::string> logged;
    eng::LogSink previous = eng::setLogSink([&](const std::string& line) { logged.push_back(line); });
    // Only the comparison with null is kept, so an opened backend is closed again at the end of
    // this line.
    r.opened = eng::SdlMixerAudioBackend::open(&r.why) != nullptr;
    eng::setLogSink(previous);
    // Text still in the stdio buffer must be flushed while descriptor 2 points to the file, or it
    // would come out on the real stderr and be missed.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Opened anew by path to read from the start; `file` shares its position with the redirected
    // descriptor and stands after whatever was written.
    std::ifstream in(path);
    r.printed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Log lines are added too, so an empty `printed` means silence on both ways out.
    for (const std::string& l : logged) r.printed += l + "\n";
    close(file);
    unlink(path);
    return r;
}

TEST(SdlMixerAudioBackendOpen, NoDevicePrintsNothingAndGivesTheReason) {
    // A name no driver has fails on every machine, so this half runs everywhere, while the ALSA
    // half depends on the hardware.
    const QuietOpen unknown = openCapturingStderr("nosuchdriver");
    EXPECT_FALSE(unknown.opened);
    EXPECT_FALSE(unknown.why.empty());
    EXPECT_EQ(unknown.printed, "");
    // ALSA on a machine without a sound card prints its search unless held back.
    const QuietOpen alsa = openCapturingStderr("alsa");
    if (alsa.opened) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(alsa.printed, "");
}

}  // namespace
