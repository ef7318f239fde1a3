/*
 * Sets up a window-sized scene and runs a fade between two scenes. The transition retains both
 * scenes and the curtain itself instead of adding them as children, so it forwards lifecycle calls
 * and drawing to them by hand. Call setOutgoing before onEnter, which tells the outgoing scene
 * that its exit has begun. From there update drives the curtain, the switch at half time and the
 * finish.
 */
#include "engine/nodes/Scene.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"

namespace eng {

Scene::Scene() {
    ignoreAnchorForPosition_ = true;
    anchorPoint_ = Vec2(0.5f, 0.5f);
}

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    setContentSize(Director::instance().getWinSize());
    return true;
}

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    if (!incoming) return nullptr;
    auto* t = new TransitionFade();
    t->init();
    t->duration_ = std::max(0.f, duration);
    t->in_ = incoming;
    incoming->retain();
    t->curtain_ = LayerColor::create(Color4B(color.r, color.g, color.b, 0));
    t->curtain_->retain();
    t->autorelease();
    return t;
}

TransitionFade::~TransitionFade() {
    if (out_) {
        // Reached when the transition dies before the switch, as switchScenes clears out_. A scene
        // still running gets its exit calls here.
        if (out_->isRunning()) {
            out_->onExitTransitionDidStart();
            out_->onExit();
        }
        out_->cleanup();
        out_->release();
    }
    if (in_) in_->release();
    if (curtain_) curtain_->release();
}

void TransitionFade::setOutgoing(Scene* outgoing) {
    // Retaining first keeps the scene alive when the same one is set again.
    if (outgoing) outgoing->retain();
    if (out_) out_->release();
    out_ = outgoing;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    scheduleUpdate();
}

void TransitionFade::switchScenes() {
    switched_ = true;
    if (out_) {
        if (out_->isRunning()) out_->onExit();
        out_->cleanup();
        out_->release();
        out_ = nullptr;
    }
    in_->onEnter();
}

void TransitionFade::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    double half = duration_ / 2.0;
    if (!switched_ && elapsed_ + 1e-6 >= half) switchScenes();
    double t = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    // Opacity climbs to the midpoint and falls again: at a quarter and at three quarters alpha is
    // 0.5, stored as 127.
    double alpha = t < 0.5 ? t * 2 : (1 - t) * 2;
    curtain_->setOpacity(static_cast<uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255));
    if (elapsed_ + 1e-6 >= duration_) {
        // Set before the director is called, so a further update returns early.
        finished_ = true;
        unscheduleUpdate();
        Director::instance().finishTransition(this);
    }
}

void TransitionFade::visit(Renderer& renderer, const Affine& parentToWorld) {
    Scene* shown = switched_ ? in_ : out_;
    if (shown) shown->visit(renderer, parentToWorld);
    curtain_->visit(renderer, parentToWorld);
}

}  // namespace eng
