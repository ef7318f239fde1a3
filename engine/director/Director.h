#pragma once
// The director: screen geometry, the running scene, and the frame step.
//
// One frame, in order: (1) tasks posted to the game-thread queue, (2) actions, (3) per-frame
// updates, (4) timers, (5) drawing when a renderer is attached, (6) the autorelease pool, (7) the
// user-defaults store's snapshot of what changed (handed to its writer thread), then end-of-frame
// hooks. A scene replacement takes
// effect just before the next frame, so what the new scene starts on entering runs in it. Anything started during a frame first runs in the next.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/director/GameThreadQueue.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace eng {

class Renderer;
class Scene;
class TransitionFade;

enum class ResolutionPolicy {
    FixedHeight,  // the design height always fills the frame; the visible width follows the aspect ratio
    FixedWidth,   // the design width always fills the frame
};

class Director {
public:
    static Director& instance();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    EventDispatcher& eventDispatcher() { return events_; }
    GameThreadQueue& gameThreadQueue() { return queue_; }
    // Safe from any thread: runs `task` on the game thread at the start of the next frame.
    void runOnGameThread(std::function<void()> task) { queue_.post(std::move(task)); }

    // Screen. The frame is the window or surface in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolution(Size design, ResolutionPolicy policy);
    Size getDesignResolution() const { return design_; }
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    float getPixelsPerPoint() const { return scale_; }
    // A frame pixel position (origin top-left, y down) in design points (origin bottom-left).
    Vec2 frameToDesign(Vec2 pixel) const;

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    void finishTransition(TransitionFade* transition);

    // Frames.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    // Steps one frame of dt seconds; does nothing while the animation is stopped.
    void stepFrame(float dt);
    uint64_t getTotalFrames() const { return frames_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void addEndOfFrameHook(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }

    // Touches in design points.
    void dispatchTouch(TouchPhase phase, int id, Vec2 location) { events_.dispatchTouch(phase, id, location); }

    // Tears down the running scene and everything scheduled; back to the start-up state.
    void reset();

private:
    Director();
    void applyPendingScene();
    void updateWinSize();

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    GameThreadQueue queue_;
    Size frameSize_{1136, 640};
    Size design_{1136, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    Size winSize_{1136, 640};
    float scale_ = 1.f;
    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    uint64_t frames_ = 0;
    Renderer* renderer_ = nullptr;
    std::vector<std::function<void()>> endOfFrameHooks_;
};

}  // namespace eng
