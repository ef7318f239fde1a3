#pragma once
// The character the player steers: wears the current role's animation, drops in onto its slot,
// jumps one or two slots, falls to its death and drops in again after a revive. Its ready flag
// tells the run when a jump may start and when the step allowance runs.
#include "engine/armature/Armature.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"

namespace eng {
class Action;
}  // namespace eng

class KRGameLayer;

class KRPlayer : public eng::Node {
public:
    static constexpr int kBodyZOrder = 9999;
    static constexpr float kDropHeight = 640.f;

    static KRPlayer* create(KRGameLayer* layer);
    ~KRPlayer() override;
    using eng::Node::init;
    bool init(KRGameLayer* layer);

    // Puts on the current role's animation, standing idle (an animation playing is dropped).
    void freshPlayer();
    void addListenEvent();
    void removeListenEvent();

    static eng::Vec2 getPosOnIndex(int n);
    // Drops in from above onto slot n.
    void enterStage(int n);
    // Move to slot n in 0.5 s, then ready; plays the drop-in sound now.
    eng::Action* enterStageHelper(int n);
    void beginJump();
    eng::Action* endJump();

    // Safe jumps, run on the character itself.
    void smallJump();
    void largeJump();
    // Deadly jumps and the time-out fall: actions aimed at the character, for the run to run.
    eng::Action* smallJumpDie();
    eng::Action* largeJumpDie();
    eng::Action* timeOut();
    // The fall; plays the death sound now.
    eng::Action* dieHelper();
    // Reappear above slot n while hidden, then drop in.
    eng::Action* revive(int n);

    bool isReady() const { return ready_; }
    eng::Armature* getBody() const { return body_; }
    KRGameLayer* getGameLayer() const { return gameLayer_; }

private:
    // Starts the jump (not ready, jump movement) and returns its arc.
    eng::Action* jumpHelper(bool large);
    // Starts a safe jump: arc, then landing; the kept action is run again while the tuning
    // it was made with holds.
    void safeJump(bool large);
    void playBody(const char* movement);

    struct KeptJump {
        eng::RefPtr<eng::Action> action;
        float time = 0.f, padding = 0.f, height = 0.f;
    };

    KRGameLayer* gameLayer_ = nullptr;
    eng::Armature* body_ = nullptr;  // child
    bool ready_ = true;
    float dropHeight_ = kDropHeight;
    eng::RefPtr<eng::EventListenerCustom> changeRoleListener_;
    KeptJump smallJump_, largeJump_;
};
