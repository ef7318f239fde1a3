/*
 * Builds scale and move animations for buttons and panels. Only getBtnTouchAction() starts its
 * action; the others return theirs for the caller to run.
 */
#include "app/KRActionPresets.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Node.h"
#include "ui/KRUISound.h"

namespace {

eng::Action* moveBy(eng::Node* node, eng::Vec2 delta) {
    if (node == nullptr) return nullptr;
    return eng::TargetedAction::create(node, eng::MoveBy::create(0.3f, delta));
}

}  // namespace

eng::Action* getBtnTouchAction(eng::Node* node) {
    if (node == nullptr) return nullptr;
    // Starting again in mid-press would read the enlarged scale as the resting one: at 1.08 on the
    // way to 1.1, the node would end at 1.08. The tag set below is what makes the running action
    // findable.
    if (eng::Action* running = node->getActionByTag(kBtnTouchActionTag)) return running;
    const float s = node->getScale();
    eng::Action* press = eng::Sequence::create({eng::ScaleTo::create(0.1f, s * 1.1f), eng::ScaleTo::create(0.15f, s)});
    press->setTag(kBtnTouchActionTag);
    node->runAction(press);
    return press;
}

eng::Action* getPXBtnTouchAction(eng::Node* node) {
    KRUISound::play(KRUISound::kButton);
    if (node == nullptr) return nullptr;
    // These scales are absolute, not multiples of the node's own as in getBtnTouchAction(), so the
    // action ends at 1.0.
    return eng::TargetedAction::create(
        node, eng::Sequence::create({eng::ScaleTo::create(0.1f, 0.9f), eng::ScaleTo::create(0.1f, 1.0f)}));
}

eng::Action* getLeftAction(eng::Node* node) { return moveBy(node, eng::Vec2(-400.f, 0.f)); }
eng::Action* getRightAction(eng::Node* node) { return moveBy(node, eng::Vec2(400.f, 0.f)); }
eng::Action* getDownAction(eng::Node* node) { return moveBy(node, eng::Vec2(0.f, -400.f)); }
eng::Action* getUpAction(eng::Node* node) { return moveBy(node, eng::Vec2(0.f, 400.f)); }

eng::Action* getOkBtnAction(eng::Node* node) {
    if (node == nullptr) return nullptr;
    // Read once, at creation: a node at scale 2 swings between 2.1 and 1.8 from then on, whatever
    // its scale is when the action starts.
    const float s = node->getScale();
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.4f, s * 1.05f), eng::ScaleTo::create(0.4f, s * 0.9f)}));
}
