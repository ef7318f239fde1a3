/*
 * Boots the engine's process-wide singletons into a known state for one test and puts them back
 * when the harness goes. The constructors go through boot(), which resets the director, redirects
 * logging, files, audio and clock, and may start an empty scene. After that a test drives the
 * director by frames and touches and reads the captured log. Because the state is shared by the
 * process, two harnesses must not be alive at once.
 */
#include "testing/Harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaults.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/text/BMFont.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace mrtest {

namespace {
// Loaded content is process-wide: every test starts without any.
void dropLoadedContent() {
    eng::ArmatureDataManager::instance().reset();
    eng::SpriteFrameCache::instance().removeAllSpriteFrames();
    eng::TextureCache::instance().removeAllTextures();
    eng::BMFontCache::instance().clear();
}
}  // namespace

Harness::Harness() : Harness(Options()) {}

Harness::Harness(const Options& options) { boot(options); }

void Harness::boot(const Options& options) {
    // The log sink reads echoLog long after boot() returns, when the caller's Options may be gone;
    // the default constructor passes a temporary.
    options_ = options;
    eng::Director& d = eng::Director::instance();
    d.reset();
    dropLoadedContent();
    // The sink holds this, so the destructor has to remove it before log_ and logMutex_ go.
    eng::setLogSink([this](const std::string& line) {
        {
            // The lock covers only the append, so lines may come from any thread; echoing is done
            // outside it.
            std::lock_guard<std::mutex> lock(logMutex_);
            log_.push_back(line);
        }
        if (options_.echoLog) std::fprintf(stderr, "%s\n", line.c_str());
    });
    writable_ = makeTempDir("marblerush-test");
    eng::FileUtils& files = eng::FileUtils::instance();
    files.reset();
    files.setSearchPaths({MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR});
    files.setWritablePath(writable_);
    // Reloaded only once the writable path points at the new folder.
    eng::UserDefaults::instance().reload();
    auto audio = std::make_unique<eng::RecordingAudioBackend>();
    // The raw pointer is taken before the move hands ownership to the audio engine; audio() is
    // valid until the backend is replaced.
    audio_ = audio.get();
    eng::AudioEngine::instance().setBackend(std::move(audio));
    if (options.fixedClock) eng::Clock::setOverride(kDefaultTime);
    d.setFrameSize(options.frameSize);
    d.setDesignResolution(eng::Size(1136, 640), eng::ResolutionPolicy::FixedHeight);
    if (options.runScene) d.runWithScene(eng::Scene::create());
}

Harness::~Harness() {
    eng::Director::instance().reset();
    dropLoadedContent();
    eng::UserDefaults::instance().reload();
    eng::AudioEngine::instance().setBackend(nullptr);
    eng::FileUtils::instance().reset();
    eng::Clock::clearOverride();
    eng::setLogSink(nullptr);
    removeTree(writable_);
}

void Harness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) eng::Director::instance().stepFrame(dt);
}

void Harness::stepSeconds(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.03 s is 1.8 frames, becomes 2.3
    // and steps 2, while 0.005 s is 0.3 frames, becomes 0.8 and steps none.
    int frames = static_cast<int>(seconds / kFrame + 0.5);
    step(frames);
}

bool Harness::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    // The predicate is tested before each step, so one that already holds costs no frame. The
    // check after the loop covers the last step: with maxFrames 3 there are up to 3 steps and 4
    // tests.
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    return pred();
}

eng::Scene* Harness::scene() const { return eng::Director::instance().getRunningScene(); }

void Harness::touchDown(eng::Vec2 p, int id) { eng::Director::instance().dispatchTouch(eng::TouchPhase::Began, id, p); }
void Harness::touchMove(eng::Vec2 p, int id) { eng::Director::instance().dispatchTouch(eng::TouchPhase::Moved, id, p); }
void Harness::touchUp(eng::Vec2 p, int id) { eng::Director::instance().dispatchTouch(eng::TouchPhase::Ended, id, p); }

// No frame is stepped after the release, so work the touch leaves for a later frame needs another
// step() from the caller.
void Harness::tap(eng::Vec2 p, int id) {
    touchDown(p, id);
    step();
    touchUp(p, id);
}

std::vector<std::string> Harness::logLines() const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

// Matches whole lines, unlike loggedContaining(). It takes no lock itself: countLogged() locks
// logMutex_, which is not recursive.
bool Harness::logged(const std::string& line) const { return countLogged(line) > 0; }

int Harness::countLogged(const std::string& line) const {
    std::lock_guard<std::mutex> lock(logMutex_);
    int n = 0;
    for (const auto& l : log_)
        if (l == line) ++n;
    return n;
}

bool Harness::loggedContaining(const std::string& part) const {
    std::lock_guard<std::mutex> lock(logMutex_);
    for (const auto& l : log_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

void Harness::clearLog() {
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.clear();
}

void Harness::setTime(eng::Clock::Seconds t) { eng::Clock::setOverride(t); }

void Harness::advanceTime(double seconds) { eng::Clock::advance(seconds); }

eng::Node* Harness::findByName(const std::string& name, eng::Node* root) const {
    eng::Node* start = root ? root : scene();
    return eng::findDescendant(start, [&](eng::Node* n) { return n->getName() == name; });
}

}  // namespace mrtest
