/*
 * Runs the game as a desktop process: it prepares the data folder and the Java side, then either
 * renders the gallery or launches the application and steps it until quit_ is set. Each step feeds
 * the input of the script, window and autoplayer to the game before the director runs its frame;
 * they are handed this object and act on the game through its host actions. frame_ is the one
 * count that the trace, script and frame limit share. finish() saves the progress and then takes
 * everything down, users before what they use.
 */
#include "desktop/host/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/KRGlobal.h"
#include "app/KRTrace.h"
#include "app/KRUserData.h"
#include "app/TovaGlobal.h"
#include "app/ParamHelper.h"
#include "app/ParamLayer.h"
#include "desktop/autoplay/AutoPlayer.h"
#include "desktop/autoplay/GameScreens.h"
#include "desktop/gallery/LayoutGallery.h"
#include "desktop/host/DisplayCheck.h"
#include "desktop/host/HostJvm.h"
#include "desktop/host/QuitSignals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaults.h"
#include "engine/nodes/Scene.h"
#include "engine/render/FrameChangeFilter.h"
#include "engine/render/Screenshot.h"
#include "engine/render/sdl/SdlMessageBox.h"
#include "engine/render/OffscreenDrawing.h"
#include "engine/render/egl/EglOffscreenContext.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/sdl/SdlGlesWindow.h"
#include "engine/render/sdl/SdlWindowRenderer.h"

namespace desktop {

namespace {

// The director is given this step however long the frame really took, and the headless clock moves
// by the same amount.
constexpr float kFrameSeconds = 1.f / 60.f;
// The only link to an open panel: toggleTuningPanel() finds it in the scene by this name.
constexpr const char* kTuningPanelName = "HostTuningPanel";
constexpr int kTuningPanelZOrder = 1000000;

}  // namespace

DesktopHost::DesktopHost(HostOptions options, HostPaths paths) : options_(std::move(options)), paths_(std::move(paths)) {}

DesktopHost::~DesktopHost() = default;

// Returns the process's exit code. After the loop, progress that could not be saved outranks
// progress that could not be read, and that outranks a failure noted during the run, such as a
// missing screenshot.
int DesktopHost::run() {
    // A SIGTERM or SIGINT from here on quits as "quit" does, once the game is up (installed
    // before the window, so that SDL leaves them to the host). The gallery's store is thrown away:
    // a signal ends it at once.
    if (options_.galleryDir.empty()) QuitSignals::install();
    int exitCode = kExitOk;
    if (!prepare(exitCode)) return exitCode;
    const bool gles = options_.renderer == "gles";
    // The gallery counts as windowless even when headless was not asked for, since it returns
    // before launch() could open a window.
    const bool windowless = options_.headless || !options_.galleryDir.empty();
    std::fprintf(stderr, "marblerush: renderer %s%s\n", options_.renderer.c_str(),
                 gles ? "" : " (the default; --renderer gles draws with OpenGL ES 2.0)");
    if (gles && windowless && !startOffscreenGles(!options_.galleryDir.empty())) return kExitFailed;
    if (!options_.galleryDir.empty()) return runGallery();
    if (!launch()) return kExitFailed;
    // Asks for the window itself, not the option: launch() may have fallen back to headless.
    if (hasWindow())
        loopWindow();
    else
        loopHeadless();
    if (!finish()) return kExitNotSaved;
    if (!KRUserData::undecodableKeys().empty()) return kExitProgressUnreadable;
    return failed_ ? kExitFailed : kExitOk;
}

// exitCode is set ahead of each group of steps, so that a plain "return false" carries the right
// code: usage for the script, failure for the rest, with codes of their own for the lock and the
// store. The script is read first, so a mistake in it ends the run before the data folder is
// touched.
bool DesktopHost::prepare(int& exitCode) {
    exitCode = kExitUsage;
    if (!options_.scriptFile.empty()) {
        std::string text, reason;
        if (!readScriptFile(options_.scriptFile, text, reason)) {
            std::fprintf(stderr, "marblerush: cannot read the script %s: %s\n", options_.scriptFile.c_str(),
                         reason.c_str());
            return false;
        }
        ScriptParseResult parsed = parseScript(text);
        if (!parsed.ok) {
            std::fprintf(stderr, "marblerush: %s:%d: %s\n", options_.scriptFile.c_str(), parsed.errorLine,
                         parsed.reason.c_str());
            return false;
        }
        script_ = std::make_unique<ScriptPlayer>(std::move(parsed.commands));
    }
    exitCode = kExitFailed;
    if (!options_.galleryDir.empty()) {
        // The gallery fills the store with sample values: never in a player's folder.
        throwAwayDir_ = makeThrowAwayDir("marblerush-gallery");
        if (throwAwayDir_.empty()) {
            std::fprintf(stderr, "marblerush: no temporary folder for the gallery's store\n");
            return false;
        }
        dataDir_ = throwAwayDir_;
    } else {
        dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    }
    eng::FileUtils& files = eng::FileUtils::instance();
    if (!files.setWritablePath(dataDir_)) {
        std::fprintf(stderr, "marblerush: cannot use the data folder %s\n", dataDir_.c_str());
        return false;
    }
    std::string lockError;
    // Locks the path as FileUtils reports it, the same one finish() names as the save folder. The
    // lock comes before this method asks the store anything, so that another host cannot change
    // the progress between its reading here and its saving.
    switch (folderLock_.acquire(files.getWritablePath(), lockError)) {
        case DataFolderLock::Result::kAcquired: break;
        case DataFolderLock::Result::kHeld:
            std::fprintf(stderr, "marblerush: %s; exiting\n", lockError.c_str());
            exitCode = kExitFolderInUse;
            return false;
        case DataFolderLock::Result::kFailed:
            // Without the lock nothing may be written there.
            std::fprintf(stderr, "marblerush: %s; the progress cannot be saved, exiting\n", lockError.c_str());
            exitCode = kExitNotSaved;
            return false;
    }
    files.setSearchPaths({paths_.authoredAssets, paths_.generatedAssets});
    // Must stop the run here: going on would lead to the flush in finish(), which could replace
    // the progress that was not understood.
    const std::string unreadable = eng::UserDefaults::instance().unreadableReason();
    if (!unreadable.empty()) {
        std::fprintf(stderr, "marblerush: the progress %s; it is left as it is and nothing is written over it, exiting\n",
                     unreadable.c_str());
        exitCode = kExitNotSaved;
        return false;
    }

    std::string error;
    if (!HostJvm::start(JvmSettings{paths_.javaClasses, paths_.libraryDir, options_.jvmOptions}, error)) {
        std::fprintf(stderr, "marblerush: %s\n", error.c_str());
        return false;
    }
    // Needs the virtual machine started above. The activity gets the engine's own writable folder,
    // so both sides work in the locked one.
    ActivitySettings activity;
    activity.dataDir = files.getWritablePath();
    activity.language = deviceLanguage(options_.language);
    activity.scenario = options_.platformScenario;
    if (!HostJvm::startActivity(activity, error)) {
        std::fprintf(stderr, "marblerush: %s\n", error.c_str());
        return false;
    }
    if (options_.trace) {
        // What the launch call-in shows counts as the first frame's.
        trace_ = std::make_unique<TraceOutput>(stdout, [this] { return std::max<uint64_t>(frame_, 1); });
        trace_->install();
        if (options_.tracePlatform) HostJvm::traceCalls([](const std::string& line) { KRTrace::emit("call", line); });
        // Made from the trace output, so it exists only while tracing is on, and finish() drops it
        // before trace_.
        if (options_.traceStore) storeTrace_ = std::make_unique<StoreTrace>(*trace_);
    }
    exitCode = kExitOk;
    return true;
}

// The application is never launched here, so app_ stays null and finish() skips the steps and
// messages that concern progress. The folder is removed after finish(), whose flush still writes
// into it.
int DesktopHost::runGallery() {
    const GalleryResult result = renderGallery(options_.galleryDir, [](const std::string& language) {
        HostJvm::setDeviceLanguage(deviceLanguage(language));
    });
    std::fprintf(stderr, "marblerush: %zu pictures in %s\n", result.written.size(), options_.galleryDir.c_str());
    finish();  // its store is thrown away: whether it was saved does not matter
    // With an error code remove_all reports a failure there and does not throw; a folder left
    // behind does not change the exit code.
    std::error_code ec;
    std::filesystem::remove_all(throwAwayDir_, ec);
    return result.ok ? kExitOk : kExitFailed;
}

// Builds up the run in a fixed order: parameters, frame size, display and sound first, then the
// application. The window is opened by the callback when the application asks for its view, so
// hasWindow() has its answer only after app_->launch().
bool DesktopHost::launch() {
    // Set before the table is read, these values stay: the table keeps a value already there.
    for (const auto& [id, value] : options_.params) ParamHelper::getInstance()->setValueByKey(id, value);
    eng::Director& director = eng::Director::instance();
    director.setFrameSize(eng::Size(float(options_.width), float(options_.height)));
    bool wantWindow = !options_.headless;
    std::string noDisplay;
    // Having no display is no failure: the callback below then returns null and the game runs
    // headless, with the sound off as well.
    if (wantWindow && !displayAvailable(noDisplay)) {
        std::fprintf(stderr, "marblerush: no display (%s); running headless\n", noDisplay.c_str());
        wantWindow = false;
    }
    installAudio(!wantWindow);
    app_ = std::make_unique<AppCallins>([this, wantWindow](const std::string& title) -> eng::Renderer* {
        return wantWindow ? openWindow(title) : nullptr;
    });
    if (options_.autoplay) autoplay_ = std::make_unique<AutoPlayer>(
        options_.runs, AutoPlayer::Choices{options_.payCredits, options_.fallAt});
    if (!app_->launch(options_.seed)) {
        std::fprintf(stderr, "marblerush: the game did not launch\n");
        return false;
    }
    // Frozen at the present time and from then on moved by step() alone. A headless run does not
    // wait between frames, yet 60 of them still count as one second for the game.
    if (!hasWindow()) eng::Clock::setOverride(eng::Clock::now());  // headless time follows the frames
    // Reached when a window was wanted but there is no display or it did not open; run() makes the
    // context beforehand only for runs known to be windowless.
    if (!hasWindow() && options_.renderer == "gles" && !offscreenGles_ && !startOffscreenGles(false)) return false;
    return true;
}

// Returns the change filter wrapped around the chosen window renderer, or null to run headless.
// The host keeps ownership of both, so the director must let go of the pointer before they are
// destroyed, as finish() sees to.
eng::Renderer* DesktopHost::openWindow(const std::string& title) {
    eng::Renderer* drawn = nullptr;
    SDL_Window* sdlWindow = nullptr;
    if (options_.renderer == "gles") {
        glesWindow_ = eng::SdlGlesWindow::open(title, options_.width, options_.height);
        if (glesWindow_) {
            std::fprintf(stderr, "marblerush: window drawn by the %s\n", glesWindow_->description().c_str());
            // Screenshots come from the same context; the window's textures are its only copies.
            eng::setOffscreenDrawer(&glesWindow_->renderer());
            drawn = glesWindow_.get();
            sdlWindow = glesWindow_->window();
        }
    } else {
        window_ = eng::SdlWindowRenderer::open(title, options_.width, options_.height);
        if (window_) {
            std::fprintf(stderr, "marblerush: window drawn by %s\n", window_->description().c_str());
            drawn = window_.get();
            sdlWindow = window_->window();
        }
    }
    if (!drawn) {
        std::fprintf(stderr, "marblerush: no window could be opened; running headless\n");
        return nullptr;
    }
    // Message boxes are tied to this window from here on; finish() takes the presenter away before
    // the window closes.
    eng::MessageBox::setPresenter(eng::sdlMessageBoxPresenter(sdlWindow));
    windowFrames_ = std::make_unique<eng::FrameChangeFilter>(*drawn);
    return windowFrames_.get();
}

// Gives screenshots and gallery pictures an OpenGL ES context of their own when no window supplies
// one. False means that the run cannot go on with the renderer it was asked for.
bool DesktopHost::startOffscreenGles(bool forGallery) {
    offscreenContext_ = eng::EglOffscreenContext::create(options_.width, options_.height);
    if (offscreenContext_) offscreenGles_ = eng::GlesRenderer::create();
    // Without a context the renderer was not even tried, so this one test covers both failures.
    if (!offscreenGles_) {
        std::fprintf(stderr, "marblerush: no OpenGL ES 2.0 context without a window; use --renderer software\n");
        offscreenContext_.reset();
        return false;
    }
    // The gallery's layout check reads the same textures with the software renderer.
    offscreenGles_->setReleaseTexturePixels(!forGallery);
    eng::setOffscreenDrawer(offscreenGles_.get());
    // glGetString may return null, which must not reach "%s"; hence the "?" below.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::fprintf(stderr, "marblerush: pictures drawn by the OpenGL ES 2.0 renderer on %s (%s; EGL %s)\n",
                 name ? name : "?", version ? version : "?", offscreenContext_->description().c_str());
    return true;
}

void DesktopHost::installAudio(bool headless) {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    if (options_.mute || headless) {
        audio.setBackend(nullptr);
        return;
    }
    std::unique_ptr<eng::SdlMixerAudioBackend> mixer = eng::SdlMixerAudioBackend::open();
    // Goes on with a null backend, the same one that mute sets: a missing audio device silences
    // the game but does not stop it.
    if (!mixer) std::fprintf(stderr, "marblerush: no audio device: sound off\n");
    audio.setBackend(std::move(mixer));
}

// One frame, numbered from 1. The Java side and the script learn the number first, input follows,
// then the game runs, and the script's second call comes when the results of the frame can be
// seen.
void DesktopHost::step() {
    using clock = std::chrono::steady_clock;
    // The clock is read only when somebody wants the timings; otherwise these points stay at zero
    // and are not used.
    const clock::time_point begin = frameTimer_ ? clock::now() : clock::time_point();
    ++frame_;
    HostJvm::advanceFrame(frame_);
    if (script_) script_->beforeFrame(frame_, *this);
    // Lifts a tap that input or the autoplayer began in the frame before. They act below this
    // point, so the game has run one frame with the touch down, and a new tap can begin in this
    // same frame.
    if (keyTapAt_) {
        touch(eng::TouchPhase::Ended, *keyTapAt_);
        keyTapAt_.reset();
    }
    if (hasWindow()) {
        input_.poll(*this);
        if (input_.takeRedrawRequest()) windowFrames_->invalidate();
    }
    if (autoplay_) autoplay_->beforeFrame(frame_, *this);
    // Moved before the game runs, so that the frame already sees its own time. With a window the
    // clock is left to run by itself.
    if (!hasWindow()) eng::Clock::advance(kFrameSeconds);
    const clock::time_point gameBegin = frameTimer_ ? clock::now() : clock::time_point();
    eng::Director::instance().stepFrame(kFrameSeconds);
    const clock::time_point gameEnd = frameTimer_ ? clock::now() : clock::time_point();
    if (script_) script_->afterFrame(frame_, *this);
    // Checked after the frame has run: with a limit of 3, the third step sets quit_ and no fourth
    // begins.
    if (options_.frames && frame_ >= *options_.frames) quit_ = true;
    if (frameTimer_) {
        auto ns = [](clock::duration d) { return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()); };
        // The first figure is the host's share, the second the game's. If the game runs from 2 to
        // 9 ms of a frame that ends at 10 ms, they are 2 + 1 = 3 ms and 7 ms.
        frameTimer_(ns((gameBegin - begin) + (clock::now() - gameEnd)), ns(gameEnd - gameBegin));
    }
}

// Asked between frames, so a signal never cuts a frame short and the run still goes through
// finish(). quit_ is looked at first: a signal that arrives after another reason to quit is not
// announced.
bool DesktopHost::keepsRunning() {
    if (quit_) return false;
    if (const int signal = QuitSignals::received()) {
        std::fprintf(stderr, "marblerush: %s: quitting\n", QuitSignals::name(signal));
        quit_ = true;
        return false;
    }
    return true;
}

void DesktopHost::loopHeadless() {
    while (keepsRunning()) step();
}

void DesktopHost::loopWindow() {
    using clock = std::chrono::steady_clock;
    // The deadline moves on by whole periods and not from the present time, so that small
    // oversleeps do not add up and slow the game down.
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    auto next = clock::now();
    while (keepsRunning()) {
        step();
        next += period;
        const auto now = clock::now();
        // Five periods are about 83 ms. After a delay of 50 ms the next frames run without
        // sleeping until they are back on time; after one of 200 ms the lost frames are dropped.
        if (next < now - 5 * period) next = now;  // far behind (a stall): start afresh, no catching up
        if (next > now) std::this_thread::sleep_until(next);
    }
}

// Returns whether the store was saved; the rest of the shutdown is done either way. The
// application goes to the background first, so that what it stores on leaving is still in the
// flush.
bool DesktopHost::finish() {
    if (app_) app_->enterBackground();  // as the app going away: progress and notices are kept
    // Read before the flush: a value met now that does not decode is kept aside in it.
    const int best = app_ ? KRGlobal::getUserBestScore() : 0;
    eng::UserDefaults& store = eng::UserDefaults::instance();
    const bool saved = store.flush();
    const std::string folder = eng::FileUtils::instance().getWritablePath();
    // Asked for only after the best score was read, so that a key found undecodable by that very
    // read is listed too.
    const std::vector<std::string> unreadable = KRUserData::undecodableKeys();
    if (!saved) {
        std::fprintf(stderr, "marblerush: the progress could not be saved in %s: %s\n", folder.c_str(),
                     store.lastError().c_str());
    } else if (app_ && !unreadable.empty()) {
        std::string keys;
        for (const std::string& key : unreadable) keys += (keys.empty() ? "" : ", ") + key;
        std::fprintf(stderr,
                     "marblerush: progress saved in %s, but the stored progress could not be read (%s did not decode "
                     "and %s kept aside): best score %d, %d gold, %d runs played\n",
                     folder.c_str(), keys.c_str(), unreadable.size() == 1 ? "is" : "are", best, TovaGlobal::getGold(),
                     TovaGlobal::getPlayNum());
    } else if (app_) {
        std::fprintf(stderr, "marblerush: progress saved in %s: best score %d, %d gold, %d runs played\n",
                     folder.c_str(), best, TovaGlobal::getGold(), TovaGlobal::getPlayNum());
    }
    // The callback writes into the trace and the activity may still make calls, so the callback is
    // taken away first and the traces are dropped after the activity has stopped.
    HostJvm::traceCalls(nullptr);
    HostJvm::stopActivity();
    storeTrace_.reset();
    trace_.reset();
    // From here the engine's shared objects let go of what this host lent them. They outlive the
    // host's members, so their pointers must be cleared before the resets below destroy the
    // targets.
    eng::Director::instance().setRenderer(nullptr);
    eng::AudioEngine::instance().setBackend(nullptr);
    eng::MessageBox::setPresenter(nullptr);
    eng::setOffscreenDrawer(nullptr);
    // The filter goes before the window renderer it wraps, and the offscreen renderer before the
    // context that its OpenGL objects live in. SDL is shut down last, when no window is left.
    windowFrames_.reset();
    window_.reset();
    glesWindow_.reset();
    offscreenGles_.reset();
    offscreenContext_.reset();
    SDL_Quit();
    return saved;
}

// ---- Host actions ----

void DesktopHost::touch(eng::TouchPhase phase, eng::Vec2 designPoint) {
    // Touches sent through here all carry the id 0, so the game sees a single finger whoever sent
    // them.
    eng::Director::instance().dispatchTouch(phase, 0, designPoint);
}

void DesktopHost::jump(bool large) {
    const GameScreens screens = GameScreens::ofRunningScene();
    // A jump is a plain tap on one side of the screen, so it is sent only while the hud is there
    // and neither guide nor revive is up; otherwise the tap could land on something else.
    if (!screens.hud || screens.guide || screens.revive) return;
    keyTap(ScriptPlayer::sidePoint(large, visibleSize()));
}

void DesktopHost::pressMainButton() {
    // Presses by a touch at the button's centre, so the press takes the same way as a player's.
    // Without a main button on the running scene nothing happens.
    if (const eng::Node* button = mainButton(GameScreens::ofRunningScene())) keyTap(centreOf(*button));
}

void DesktopHost::keyTap(eng::Vec2 designPoint) {
    // A second key pressed before the tap has ended is dropped, not queued.
    if (keyTapAt_) return;  // one key's tap at a time
    touch(eng::TouchPhase::Began, designPoint);
    keyTapAt_ = designPoint;
}

void DesktopHost::background() {
    if (!app_ || app_->isInBackground()) return;
    // Written before the call, so that this line stands ahead of whatever the call itself traces.
    // The test above keeps it to one line per change.
    if (trace_) trace_->write("background", "");
    app_->enterBackground();
}

void DesktopHost::foreground() {
    // Does nothing unless background() came first, so the two calls reach the application in turn.
    if (!app_ || !app_->isInBackground()) return;
    if (trace_) trace_->write("foreground", "");
    app_->enterForeground();
}

void DesktopHost::screenshot(const std::string& name) {
    const std::string path = prepareOutputFile(options_.outputDir, name);
    // Drawn at the size given in the options, which is also the director's frame size.
    if (path.empty() || !eng::saveScreenshot(path, eng::Size(float(options_.width), float(options_.height)))) {
        std::fprintf(stderr, "marblerush: frame %llu: no screenshot %s\n", static_cast<unsigned long long>(frame_),
                     name.c_str());
        // The run goes on; the failure shows only in the exit code that run() returns.
        failed_ = true;
    }
}

void DesktopHost::push(const std::string& type, const std::string& value) { HostJvm::deliverPush(type, value); }

void DesktopHost::toggleTuningPanel() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene) return;
    // The scene itself is asked whether the panel is open, and no flag is kept. When the running
    // scene is replaced, the next toggle finds no panel in the new one and opens it there.
    if (eng::Node* open = scene->getChildByName(kTuningPanelName)) {
        open->removeFromParent();
        return;
    }
    if (eng::Node* panel = ParamLayer::createLayer()) scene->addChild(panel, kTuningPanelZOrder, kTuningPanelName);
}

// Takes effect when the loop next asks keepsRunning(), so the frame under way is finished first.
void DesktopHost::quit() { quit_ = true; }

eng::Size DesktopHost::visibleSize() const { return eng::Director::instance().getVisibleSize(); }

bool DesktopHost::showsMoment(const std::string& moment) const {
    // The namespace must be spelled out: inside the class the plain name finds this method and not
    // the free function.
    return desktop::showsMoment(GameScreens::ofRunningScene(), moment);
}

}  // namespace desktop
