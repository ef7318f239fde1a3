#pragma once
// The native side of the engine's Java classes on a phone. Java calls it on two threads:
//  - the UI thread: create, pause, resume, touches, the back key, low memory. These never touch
//    the scene: each is handed to the GL thread through the glue's game-thread queue;
//  - the GL thread (which is the game thread): surface created, surface changed, draw frame.
//    Each first runs what the UI thread handed over, in order.
// Start-up order: create() sets the writable folder, the asset source, the audio backend and the
// message-box presenter; the first surface with a size starts the application object.
// A call that makes no sense at that moment (a frame before any surface, a touch with an unknown
// pointer, a resume without a pause, ...) is logged the first time and ignored.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/android/PhoneApp.h"
#include "engine/android/PhoneRenderer.h"
#include "engine/base/MessageBox.h"
#include "engine/director/GameThreadQueue.h"

namespace eng {

class AssetSource;
class AudioBackend;

class PhoneGlue {
public:
    // The longest step one frame plays: a stall (a slow frame, the debugger) plays out as several
    // frames' worth of slow motion instead of one jump in time.
    static constexpr double kMaxFrameStep = 0.1;
    // How long pause() waits for the GL thread to run the background call-in.
    static constexpr std::chrono::milliseconds kPauseWait{3000};

    struct Start {
        std::string filesDir;                        // Context.getFilesDir()
        std::shared_ptr<const AssetSource> assets;   // the APK's assets
        std::string assetMount;                      // the search path the assets are found under
        std::unique_ptr<AudioBackend> audio;         // null: the engine's silent backend stays
        MessageBox::Presenter messageBox;            // empty: the box is only logged
        std::function<void()> backKeyUnused;         // the back key found nothing to close
        std::vector<std::string> launchArgs;         // handed to the application factory
    };
    struct Pointer {
        int id;
        float x, y;  // surface pixels, origin top-left
    };

    static PhoneGlue& instance();

    void setAppFactory(PhoneAppFactory factory);
    void setRendererFactory(PhoneRendererFactory factory);
    // Seconds on a steady clock; tests set their own.
    void setClock(std::function<double()> now);

    // UI thread.
    void create(Start start);
    // Returns once the background call-in has run on the GL thread (its store is on disk), or
    // after kPauseWait when the GL thread does not come.
    void pause();
    // After a pause, and once after create() (as Android resumes a new activity).
    void resume();
    void touchBegan(Pointer p);
    void touchesMoved(const std::vector<Pointer>& pointers);
    void touchEnded(Pointer p);
    void touchesCancelled(const std::vector<Pointer>& pointers);
    void backKey();
    void lowMemory();

    // GL thread.
    void surfaceCreated();
    void surfaceChanged(int width, int height);
    void drawFrame();

    // GL thread, for hosts that read the picture back.
    PhoneRenderer* renderer() const { return renderer_.get(); }
    bool isLaunched() const { return launched_; }
    bool isInBackground() const { return background_; }

    // Back to a fresh process's state (tests). Does not touch the director.
    void reset();

private:
    PhoneGlue() = default;
    void post(GameThreadQueue::Task task);
    void runHandedOver();
    void reportOnce(const std::string& kind, const std::string& text);
    void applyStart(Start& start);
    void launchIfReady();
    void touch(int phase, Pointer p);
    double now() const;

    GameThreadQueue handedOver_;
    std::function<double()> clock_;
    PhoneAppFactory appFactory_;
    PhoneRendererFactory rendererFactory_;
    std::mutex reportedMutex_;
    std::set<std::string> reported_;

    // UI thread's view.
    std::mutex uiMutex_;
    bool created_ = false;
    bool uiPaused_ = false;
    bool uiResumed_ = false;  // the resume that follows create() pauses nothing
    std::atomic<bool> surfaceSeen_{false};  // set by the GL thread, read by pause()

    // GL thread only.
    std::unique_ptr<PhoneApp> app_;
    std::unique_ptr<PhoneRenderer> renderer_;
    std::function<void()> backKeyUnused_;
    std::vector<std::string> launchArgs_;
    std::set<int> pointers_;
    bool started_ = false;   // create() has been applied
    bool hasSurface_ = false;
    bool contextLost_ = false;
    int width_ = 0, height_ = 0;
    bool launched_ = false;
    bool background_ = false;
    // < 0: the next frame steps one animation interval (at launch) or nothing (after a resume: the
    // first frame back shows the game as it stood).
    double lastFrame_ = -1;
    bool resumedStep_ = false;
};

}  // namespace eng
