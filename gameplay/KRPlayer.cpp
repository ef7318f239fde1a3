/*
 * Moves the character between slots by building engine actions and keeps the ready flag in step
 * with them. A move clears the flag when it starts, and a callback at the end of a landing or
 * drop-in sets it again; deadly moves leave it cleared until a revive. Safe jumps run on the node
 * itself, while deaths, the time-out and the revive are returned for the caller to run.
 */
#include "gameplay/KRPlayer.h"

#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"

namespace {

const char* const kIdle = "AE_Role_Idle";
const char* const kSmall = "AE_Role_One";
const char* const kLarge = "AE_Role_Two";
const char* const kStep = "AE_Role_Step";

float param(const char* key) { return ParamHelper::getInstance()->getValueByKey(key); }

}  // namespace

KRPlayer* KRPlayer::create(KRGameLayer* layer) { return eng::makeAutoreleased<KRPlayer>(layer); }

// The listener's callback holds a bare pointer to this node, so it must be gone before the node
// is.
KRPlayer::~KRPlayer() { removeListenEvent(); }

bool KRPlayer::init(KRGameLayer* layer) {
    if (!eng::Node::init()) return false;
    gameLayer_ = layer;
    addListenEvent();
    freshPlayer();
    return true;
}

// The body may end up null, without a current role or when its armature can't be made, so code
// using it has to check, as playBody does.
void KRPlayer::freshPlayer() {
    if (body_) {
        body_->removeFromParent();
        body_ = nullptr;
    }
    const RoleInfo* role = TovaRole::getCurRole();
    if (!role) return;
    body_ = eng::Armature::create(role->armature);
    if (!body_) return;  // missing content: an empty character still plays
    body_->getAnimation()->play(kIdle);
    addChild(body_, kBodyZOrder);
}

void KRPlayer::addListenEvent() {
    // A second call must not register again, or the first listener would be lost without being
    // removed.
    if (changeRoleListener_) return;
    changeRoleListener_ = eng::Director::instance().eventDispatcher().addCustomEventListener(
        TovaGlobal::s_changeRoleEvent, [this](eng::EventCustom*) { freshPlayer(); }, 1, this);
}

void KRPlayer::removeListenEvent() {
    if (!changeRoleListener_) return;
    eng::Director::instance().eventDispatcher().removeEventListener(changeRoleListener_.get());
    changeRoleListener_.reset();
}

// Slots lie on one horizontal line: with s_playerX 100 and s_padding 80, slot 3 is at x 340.
eng::Vec2 KRPlayer::getPosOnIndex(int n) {
    return eng::Vec2(param("s_playerX") + float(n) * param("s_padding"), param("s_playerY"));
}

void KRPlayer::enterStage(int n) {
    // The start is set straight above the slot, 640 units by default, so the MoveTo falls
    // vertically.
    setPosition(getPosOnIndex(n) + eng::Vec2(0.f, dropHeight_));
    ready_ = false;
    runAction(enterStageHelper(n));
}

// Doesn't clear the ready flag itself; both callers, enterStage and revive, do so first.
eng::Action* KRPlayer::enterStageHelper(int n) {
    TovaSound::playSound(SOUND_FALL, false);
    return eng::Sequence::create(
        {eng::MoveTo::create(0.5f, getPosOnIndex(n)), eng::CallFunc::create([this] { ready_ = true; })});
}

void KRPlayer::beginJump() { ready_ = false; }

eng::Action* KRPlayer::endJump() {
    return eng::CallFunc::create([this] {
        ready_ = true;
        playBody(kStep);
    });
}

// The arc is two relative moves, up by h and down by h, so it ends at its starting height. With a
// padding of 80 a small jump goes 40 + 40, one slot, and a large one 80 + 80, two slots.
eng::Action* KRPlayer::jumpHelper(bool large) {
    beginJump();
    playBody(large ? kLarge : kSmall);
    const float t = param(large ? "s_largeTime" : "s_smallTime");
    const float d = param("s_padding");
    const float h = param(large ? "s_largeHeightOffset" : "s_smallHeightOffset");
    const float dx = large ? d : d / 2.f;
    return eng::Sequence::create({eng::MoveBy::create(t / 2.f, eng::Vec2(dx, h)),
                                  eng::MoveBy::create(t / 2.f, eng::Vec2(dx, -h))});
}

void KRPlayer::smallJump() { safeJump(false); }

void KRPlayer::largeJump() { safeJump(true); }

void KRPlayer::safeJump(bool large) {
    KeptJump& kept = large ? largeJump_ : smallJump_;
    const float t = param(large ? "s_largeTime" : "s_smallTime");
    const float d = param("s_padding");
    const float h = param(large ? "s_largeHeightOffset" : "s_smallHeightOffset");
    // The kept action is reused only while it is free and all three tuning values are exactly
    // those it was built with. Its moves are relative, so it works from whichever slot the
    // character stands on.
    if (kept.action && kept.action->isFreeToRerun() && kept.time == t && kept.padding == d && kept.height == h) {
        // A rerun doesn't pass through jumpHelper, so its immediate effects are repeated here.
        beginJump();
        playBody(large ? kLarge : kSmall);
    } else {
        kept = KeptJump{eng::Sequence::create({jumpHelper(large), endJump()}), t, d, h};
    }
    runAction(kept.action.get());
}

// Stopping the running actions first keeps a pending landing callback from setting ready again.
// The sequence has no endJump, so the character stays not ready after the fall.
eng::Action* KRPlayer::smallJumpDie() {
    stopAllActions();
    eng::Action* jump = jumpHelper(false);
    // The target is fixed to this node, so the action moves the character even when another node
    // runs it.
    return eng::TargetedAction::create(this, eng::Sequence::create({jump, dieHelper()}));
}

eng::Action* KRPlayer::largeJumpDie() {
    stopAllActions();
    eng::Action* jump = jumpHelper(true);
    return eng::TargetedAction::create(this, eng::Sequence::create({jump, dieHelper()}));
}

eng::Action* KRPlayer::timeOut() {
    ready_ = false;
    return eng::TargetedAction::create(this, dieHelper());
}

eng::Action* KRPlayer::dieHelper() {
    TovaSound::playSound(SOUND_DEAD, false);
    return eng::MoveBy::create(0.4f, eng::Vec2(0.f, -420.f));
}

// Rises unseen for 0.3 s, is shown, then drops for 0.5 s, so ready returns about 0.8 s after the
// action starts. Show has to follow the rise, or the character would be seen flying up from where
// it fell.
eng::Action* KRPlayer::revive(int n) {
    ready_ = false;
    setVisible(false);
    playBody(kIdle);
    const eng::Vec2 slot = getPosOnIndex(n);
    eng::Action* rise = eng::MoveTo::create(0.3f, eng::Vec2(slot.x, slot.y + dropHeight_));
    return eng::TargetedAction::create(this, eng::Sequence::create({rise, eng::Show::create(), enterStageHelper(n)}));
}

void KRPlayer::playBody(const char* movement) {
    if (body_) body_->getAnimation()->play(movement);
}
