#pragma once
// The desktop host: sets up files, sound, the Java side and the window (or none), launches the
// game and steps it, at 60 Hz in a window or as fast as it can headless, feeding it scripted,
// window or automatic input, until it is told to stop.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/host/AppCallins.h"
#include "desktop/host/DataFolderLock.h"
#include "desktop/host/HostActions.h"
#include "desktop/host/HostOptions.h"
#include "desktop/host/HostPaths.h"
#include "desktop/host/ScriptPlayer.h"
#include "desktop/host/TraceOutput.h"
#include "desktop/host/WindowInput.h"

namespace eng {
class EglOffscreenContext;
class FrameChangeFilter;
class GlesRenderer;
class SdlGlesWindow;
class SdlWindowRenderer;
}  // namespace eng

namespace desktop {

class AutoPlayer;

class DesktopHost : public HostActions {
public:
    DesktopHost(HostOptions options, HostPaths paths);
    ~DesktopHost() override;

    // Exit codes of run().
    static constexpr int kExitOk = 0, kExitUsage = 1, kExitFailed = 2, kExitFolderInUse = 3, kExitNotSaved = 4,
                         kExitProgressUnreadable = 5;

    // The whole session; the process's exit code.
    int run();

    // The number of the frame being stepped (or the last one stepped).
    uint64_t frame() const { return frame_; }

    // Told after every frame how long it took, in nanoseconds: the host's own work (the Java
    // side's clock, input, the automatic player) and the game's frame step.
    using FrameTimer = std::function<void(uint64_t hostNs, uint64_t gameNs)>;
    void setFrameTimer(FrameTimer timer) { frameTimer_ = std::move(timer); }

    void touch(eng::TouchPhase phase, eng::Vec2 designPoint) override;
    void jump(bool large) override;
    void pressMainButton() override;
    void background() override;
    void foreground() override;
    void screenshot(const std::string& name) override;
    void push(const std::string& type, const std::string& value) override;
    void toggleTuningPanel() override;
    void quit() override;
    eng::Size visibleSize() const override;
    bool showsMoment(const std::string& moment) const override;

private:
    // Files, the Java side, the trace and sound; false with the exit code when they fail.
    bool prepare(int& exitCode);
    int runGallery();
    // With --renderer gles and no window: a windowless OpenGL ES context whose renderer draws
    // screenshots and the gallery. False (said why) when there is none.
    bool startOffscreenGles(bool forGallery);
    // The window (unless headless) and the game's launch.
    bool launch();
    eng::Renderer* openWindow(const std::string& title);
    bool hasWindow() const { return window_ || glesWindow_; }
    // Silent when muted or headless (frames then run faster than sound).
    void installAudio(bool headless);
    void step();
    // A tap from a key: the touch begins now and ends before the next frame's input.
    void keyTap(eng::Vec2 designPoint);
    // False once the host is to quit: by "quit", the frame limit or a quit signal.
    bool keepsRunning();
    void loopHeadless();
    void loopWindow();
    // Leaves the game as an app going away does; false when its progress could not be saved.
    bool finish();

    HostOptions options_;
    HostPaths paths_;
    std::string dataDir_;
    std::string throwAwayDir_;  // the gallery's data folder, removed at its end
    DataFolderLock folderLock_;
    std::unique_ptr<ScriptPlayer> script_;
    std::unique_ptr<AutoPlayer> autoplay_;
    std::unique_ptr<TraceOutput> trace_;
    std::unique_ptr<StoreTrace> storeTrace_;  // refers to trace_
    std::unique_ptr<eng::SdlWindowRenderer> window_;
    std::unique_ptr<eng::SdlGlesWindow> glesWindow_;                 // in place of window_ with --renderer gles
    std::unique_ptr<eng::EglOffscreenContext> offscreenContext_;     // headless with --renderer gles
    std::unique_ptr<eng::GlesRenderer> offscreenGles_;
    std::unique_ptr<eng::FrameChangeFilter> windowFrames_;  // in front of the window: unchanged frames are not drawn
    std::unique_ptr<AppCallins> app_;
    WindowInput input_;
    FrameTimer frameTimer_;
    std::optional<eng::Vec2> keyTapAt_;  // a key's tap to end
    uint64_t frame_ = 0;
    bool quit_ = false;
    bool failed_ = false;
};

}  // namespace desktop
