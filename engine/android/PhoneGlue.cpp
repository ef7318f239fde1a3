/*
 * Runs a game from Android's activity and surface callbacks. Calls from the UI thread become tasks
 * in a queue, and surfaceCreated, surfaceChanged and drawFrame drain it before their own work, so
 * the game's state changes on one thread. The application launches at a surfaceChanged with a
 * usable size once create's task has been applied; from then on drawFrame steps the director by a
 * bounded time. The UI thread's flags sit under uiMutex_, while the set of reported problems has
 * its own lock because both threads use it.
 */
#include "engine/android/PhoneGlue.h"

#include <future>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/AssetSource.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {
enum Phase { kBegan, kMoved, kEnded, kCancelled };
}  // namespace

PhoneGlue& PhoneGlue::instance() {
    // Lives as long as the process and is never destroyed: at exit the GL context is gone, and
    // what its renderer holds on to (the textures' observer lists) may already have been
    // destroyed by other statics.
    static PhoneGlue* glue = new PhoneGlue;
    return *glue;
}

void PhoneGlue::setAppFactory(PhoneAppFactory factory) { appFactory_ = std::move(factory); }
void PhoneGlue::setRendererFactory(PhoneRendererFactory factory) { rendererFactory_ = std::move(factory); }
void PhoneGlue::setClock(std::function<double()> now) { clock_ = std::move(now); }

double PhoneGlue::now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void PhoneGlue::reportOnce(const std::string& kind, const std::string& text) {
    {
        // This lock may be taken while uiMutex_ is held, as create() does, so nothing under
        // reportedMutex_ may take uiMutex_ in turn.
        std::lock_guard<std::mutex> lock(reportedMutex_);
        if (!reported_.insert(kind).second) return;
    }
    log("PhoneGlue: %s (ignored; said once)", text.c_str());
}

void PhoneGlue::post(GameThreadQueue::Task task) { handedOver_.post(std::move(task)); }

void PhoneGlue::runHandedOver() { handedOver_.drain(); }

// ---- UI thread ----

void PhoneGlue::create(Start start) {
    {
        std::lock_guard<std::mutex> lock(uiMutex_);
        if (created_) {
            reportOnce("create", "the activity was created a second time");
            return;
        }
        created_ = true;
    }
    // Start owns a unique_ptr and cannot be copied; holding it through a shared pointer keeps the
    // lambda copyable.
    auto held = std::make_shared<Start>(std::move(start));
    post([this, held] { applyStart(*held); });
}

void PhoneGlue::pause() {
    {
        std::lock_guard<std::mutex> lock(uiMutex_);
        if (!created_) {
            reportOnce("pause-early", "pause before the activity was created");
            return;
        }
        if (uiPaused_) {
            reportOnce("pause-twice", "pause while paused");
            return;
        }
        uiPaused_ = true;
    }
    // Shared with the task, because the task may still run after the wait below has timed out and
    // pause() has returned.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    post([this, done] {
        // The surface and its context go with the pause; a pointer held down is let go.
        contextLost_ = true;
        Director::instance().eventDispatcher().cancelAllTouches();
        pointers_.clear();
        // A pause before the launch leaves background_ false, so the matching resume makes no
        // enterForeground call for an application that never went to the background.
        if (launched_ && !background_) {
            background_ = true;
            app_->enterBackground();
            // The game pauses its music; nothing may sound from a phone in the background.
            AudioEngine::instance().pauseAllEffects();
        }
        // Comes last, so that a wait that succeeds means enterBackground has already returned.
        done->set_value();
    });
    // Before the first surface there is no GL thread to wait for, and nothing launched to save.
    if (!surfaceSeen_.load()) return;
    if (ran.wait_for(kPauseWait) != std::future_status::ready)
        log("PhoneGlue: the GL thread did not run the pause within %lld ms", static_cast<long long>(kPauseWait.count()));
}

void PhoneGlue::resume() {
    {
        std::lock_guard<std::mutex> lock(uiMutex_);
        // The sequence create, resume ends here and posts nothing; in create, resume, pause,
        // resume it is the second resume that reaches the task below.
        if (created_ && !uiPaused_ && !uiResumed_) {
            uiResumed_ = true;  // the first resume of a new activity
            return;
        }
        if (!created_ || !uiPaused_) {
            reportOnce("resume", "resume without a pause");
            return;
        }
        uiPaused_ = false;
        uiResumed_ = true;
    }
    post([this] {
        // Forgets the time of the last frame, so the time spent away never enters a step: with
        // resumedStep_ set, the next frame steps by 0.
        lastFrame_ = -1;
        resumedStep_ = true;
        if (launched_ && background_) {
            background_ = false;
            AudioEngine::instance().resumeAllEffects();
            app_->enterForeground();
        }
    });
}

void PhoneGlue::touchBegan(Pointer p) {
    post([this, p] { touch(kBegan, p); });
}

void PhoneGlue::touchesMoved(const std::vector<Pointer>& pointers) {
    // The list is captured by value, since the GL thread reads it after this call may have
    // returned.
    post([this, pointers] {
        for (const Pointer& p : pointers) touch(kMoved, p);
    });
}

void PhoneGlue::touchEnded(Pointer p) {
    post([this, p] { touch(kEnded, p); });
}

void PhoneGlue::touchesCancelled(const std::vector<Pointer>& pointers) {
    post([this, pointers] {
        for (const Pointer& p : pointers) touch(kCancelled, p);
    });
}

void PhoneGlue::backKey() {
    post([this] {
        if (!launched_) {
            reportOnce("back-early", "back key before the game started");
            return;
        }
        // The running game gets the key first; the activity's handler is called only when the
        // dispatcher reports it unused.
        if (Director::instance().eventDispatcher().dispatchBackKey()) return;
        log("PhoneGlue: back key: no dialog to close");
        if (backKeyUnused_) backKeyUnused_();
    });
}

void PhoneGlue::lowMemory() {
    post([] {
        // Both readings are taken inside the task, around the removal, so the difference is what
        // this call freed.
        const size_t before = TextureCache::instance().getTextureBytes();
        TextureCache::instance().removeUnusedTextures();
        log("PhoneGlue: low memory: %zu texture bytes dropped", before - TextureCache::instance().getTextureBytes());
    });
}

// ---- GL thread ----

void PhoneGlue::applyStart(Start& start) {
    // The order the game relies on: where it writes, where it reads, then what it plays and shows.
    FileUtils& files = FileUtils::instance();
    if (!start.filesDir.empty()) files.setWritablePath(start.filesDir);
    else log("PhoneGlue: no files folder given; writing to the current folder");
    if (start.assets) {
        files.setAssetSource(start.assets);
        // The assets' mount goes first and the older paths keep their order behind it. A mount
        // already listed, with or without a final slash, is not repeated: mount "m" with paths
        // "a", "m/" gives "m", "a".
        std::vector<std::string> paths{start.assetMount};
        for (const std::string& path : files.getSearchPaths())
            if (path != start.assetMount && path != start.assetMount + "/") paths.push_back(path);
        files.setSearchPaths(paths);
    }
    if (start.audio) AudioEngine::instance().setBackend(std::move(start.audio));
    if (start.messageBox) MessageBox::setPresenter(std::move(start.messageBox));
    backKeyUnused_ = std::move(start.backKeyUnused);
    launchArgs_ = std::move(start.launchArgs);
    started_ = true;
}

void PhoneGlue::surfaceCreated() {
    // A queued pause must be applied before the check below, because it sets contextLost_, which
    // tells a surface that follows a pause from one created twice in a row.
    runHandedOver();
    surfaceSeen_ = true;
    if (hasSurface_ && !contextLost_) reportOnce("surface-twice", "a second surface created without a pause");
    hasSurface_ = true;
    if (renderer_) {
        // Android creates a surface with a new context: whatever the renderer held is gone.
        renderer_->contextLost();
        if (!renderer_->restore()) log("PhoneGlue: the renderer could not be restored in the new context");
        contextLost_ = false;
        return;
    }
    // This is also reached at a later surface if an earlier attempt gave no renderer, so the
    // factory is then asked again.
    if (rendererFactory_) {
        renderer_ = rendererFactory_();
        if (!renderer_) log("PhoneGlue: no renderer in this context; frames are stepped undrawn");
    }
    contextLost_ = false;
}

void PhoneGlue::surfaceChanged(int width, int height) {
    runHandedOver();
    if (!hasSurface_) {
        reportOnce("changed-early", "surface changed before it was created");
        return;
    }
    // Rejected before anything is stored, so the last good size stays in force and a launch waits
    // for a size above zero.
    if (width <= 0 || height <= 0) {
        reportOnce("empty-surface", "a surface of " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
    // The director and the renderer learn the size before the launch, so the application can rely
    // on it from its first call. After the launch, a new size only updates these two.
    Director::instance().setFrameSize(Size(float(width), float(height)));
    if (renderer_) renderer_->setFramebufferSize(width, height);
    launchIfReady();
}

void PhoneGlue::launchIfReady() {
    if (launched_) return;
    if (!started_) {
        reportOnce("surface-before-create", "a surface before the activity was created");
        return;
    }
    if (!appFactory_ || !(app_ = appFactory_(launchArgs_))) {
        reportOnce("no-app", "no application object registered");
        return;
    }
    Director& director = Director::instance();
    if (renderer_) director.setRenderer(&renderer_->renderer());
    // On false, frames and touches stay ignored, and the next surfaceChanged with a usable size
    // asks the factory for an application again.
    launched_ = app_->launch();
    if (!launched_) log("PhoneGlue: the application did not start");
    lastFrame_ = -1;
}

void PhoneGlue::drawFrame() {
    runHandedOver();
    if (!launched_) {
        reportOnce("frame-early", "a frame before the surface had a size");
        return;
    }
    Director& director = Director::instance();
    const double t = now();
    // Three cases: the time since the last frame, 0 right after a resume, or one animation
    // interval when there is no earlier frame to measure from.
    double dt = lastFrame_ >= 0 ? t - lastFrame_ : resumedStep_ ? 0.0 : director.getAnimationInterval();
    resumedStep_ = false;
    // A clock given through setClock may run backwards; the step is then 0.
    if (dt < 0) dt = 0;
    // With the last frame at 10.00 and this one at 10.25, the step is cut from 0.25 to 0.1. As
    // lastFrame_ becomes 10.25, the other 0.15 seconds are dropped and not caught up later.
    if (dt > kMaxFrameStep) dt = kMaxFrameStep;
    lastFrame_ = t;
    director.stepFrame(static_cast<float>(dt));
}

void PhoneGlue::touch(int phase, Pointer p) {
    if (!launched_ || background_) {
        reportOnce("touch-early", "a touch while the game is not running");
        return;
    }
    const bool known = pointers_.count(p.id) > 0;
    // A pointer may begin only while it is up, and move, end or cancel only while it is down. If
    // pointer 3 is held across a pause, the pause clears the set, so its later move or end is
    // reported as unknown and goes no further.
    if (phase == kBegan ? known : !known) {
        reportOnce(phase == kBegan ? "touch-twice" : "touch-unknown",
                   phase == kBegan ? "a pointer began twice" : "a touch of a pointer that is not down");
        return;
    }
    Director& director = Director::instance();
    const Vec2 at = director.frameToDesign(Vec2(p.x, p.y));
    switch (phase) {
        case kBegan:
            // The set is updated before the dispatch here and in the ending cases, so it is
            // already right while the game handles the touch.
            pointers_.insert(p.id);
            director.dispatchTouch(TouchPhase::Began, p.id, at);
            break;
        case kMoved: director.dispatchTouch(TouchPhase::Moved, p.id, at); break;
        case kEnded:
            pointers_.erase(p.id);
            director.dispatchTouch(TouchPhase::Ended, p.id, at);
            break;
        default:
            pointers_.erase(p.id);
            director.dispatchTouch(TouchPhase::Cancelled, p.id, at);
            break;
    }
}

void PhoneGlue::reset() {
    // Waiting tasks are dropped first, or they would run later against the cleared state.
    handedOver_.clear();
    {
        std::lock_guard<std::mutex> lock(reportedMutex_);
        reported_.clear();
    }
    {
        std::lock_guard<std::mutex> lock(uiMutex_);
        created_ = false;
        uiPaused_ = false;
        uiResumed_ = false;
    }
    surfaceSeen_ = false;
    // The director was given a pointer to the renderer at launch, so it must let go before
    // renderer_ is destroyed below.
    if (launched_) Director::instance().setRenderer(nullptr);
    app_.reset();
    renderer_.reset();
    backKeyUnused_ = nullptr;
    launchArgs_.clear();
    pointers_.clear();
    started_ = hasSurface_ = contextLost_ = launched_ = background_ = false;
    width_ = height_ = 0;
    lastFrame_ = -1;
    resumedStep_ = false;
    clock_ = nullptr;
}

}  // namespace eng
