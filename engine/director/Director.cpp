/*
 * Maps window pixels to design points, holds the running scene and steps each frame. A scene
 * change takes two steps: replaceScene only records the scene, and the next stepFrame that runs
 * installs it before any updates. running_ and next_ each own a reference, which moves along when
 * the pending scene becomes the running one. A fade transition runs as a scene itself until
 * finishTransition puts its incoming scene in its place.
 */
#include "engine/director/Director.h"

#include "engine/base/Ref.h"
#include "engine/io/UserDefaults.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

namespace eng {

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director();
    return *director;
}

Director::Director() { updateWinSize(); }

void Director::setFrameSize(Size pixels) {
    // Empty sizes are ignored, as updateWinSize divides by the design size and by the scale made
    // from the frame size.
    if (pixels.width <= 0 || pixels.height <= 0) return;
    frameSize_ = pixels;
    updateWinSize();
}

void Director::setDesignResolution(Size design, ResolutionPolicy policy) {
    if (design.width <= 0 || design.height <= 0) return;
    design_ = design;
    policy_ = policy;
    updateWinSize();
}

void Director::updateWinSize() {
    if (policy_ == ResolutionPolicy::FixedHeight) {
        // A 2560x1280 frame with a 1136x640 design gives scale 2 and a visible size of 1280x640.
        scale_ = frameSize_.height / design_.height;
        winSize_ = Size(frameSize_.width / scale_, design_.height);
    } else {
        scale_ = frameSize_.width / design_.width;
        winSize_ = Size(design_.width, frameSize_.height / scale_);
    }
}

Vec2 Director::frameToDesign(Vec2 pixel) const {
    // Flips y as well as scaling: at scale 2 in a frame 1280 high, pixel y 0 becomes 640, the top.
    return Vec2(pixel.x / scale_, (frameSize_.height - pixel.y) / scale_);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Retained before the earlier pending scene is released, so asking for the same scene twice
    // cannot destroy it.
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

void Director::applyPendingScene() {
    if (!next_) return;
    Scene* next = next_;
    // Cleared before any callback runs, so a replacement requested from onEnter or onExit is kept
    // for the next frame.
    next_ = nullptr;
    Scene* old = running_;
    running_ = next;
    if (auto* transition = dynamic_cast<TransitionFade*>(next)) {
        // The outgoing scene keeps running under the curtain until half time.
        transition->setOutgoing(old);
        if (old) old->release();
        transition->onEnter();
        transition->onEnterTransitionDidFinish();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::finishTransition(TransitionFade* transition) {
    // A transition that is no longer the running scene must not change it.
    if (running_ != transition) return;
    Scene* incoming = transition->getIncoming();
    // This becomes the director's own reference, taken before the transition is released. The
    // incoming scene gets no onEnter here, only the end-of-transition call.
    incoming->retain();
    running_ = incoming;
    transition->onExit();
    transition->cleanup();
    transition->release();
    incoming->onEnterTransitionDidFinish();
}

void Director::stepFrame(float dt) {
    if (!animating_) return;
    // Between frames: what the new scene starts on entering runs in this frame.
    applyPendingScene();
    ++frames_;
    scheduler_.beginFrame(frames_);
    actions_.beginFrame(frames_);
    queue_.drain();
    actions_.update(dt);
    scheduler_.runUpdates(dt);
    scheduler_.runTimers(dt);
    if (renderer_ && running_) {
        renderer_->beginFrame(winSize_);
        running_->visit(*renderer_, Affine::identity());
        renderer_->endFrame();
    }
    // Drained after drawing, so objects autoreleased during the frame's updates last until it is
    // drawn.
    AutoreleasePool::instance().drain();
    UserDefaults::instance().endOfFrame(frames_);
    for (auto& hook : endOfFrameHooks_) hook();
}

void Director::reset() {
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    AutoreleasePool::instance().drain();
    actions_.clear();
    scheduler_.clear();
    events_.clear();
    queue_.clear();
    // A second drain releases whatever was autoreleased while the managers were being cleared.
    AutoreleasePool::instance().drain();
    frames_ = 0;
    animating_ = true;
    renderer_ = nullptr;
    endOfFrameHooks_.clear();
    interval_ = 1.0 / 60.0;
    frameSize_ = Size(1136, 640);
    design_ = Size(1136, 640);
    policy_ = ResolutionPolicy::FixedHeight;
    updateWinSize();
}

}  // namespace eng
