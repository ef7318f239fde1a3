#pragma once
// One slot of a run: a stone, a stone carrying gold, or a gap (an empty node). The class also
// owns the run's slot sequence: an opening of two patterns picked at random, then an endless
// chain of patterns.
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "gameplay/ObstacleType.h"

class KRGameLayer;

class KRObstacle : public eng::Node {
public:
    // Tag of the delayed break-away a wobble starts.
    static constexpr int kBreakAwayTag = 0x5707e;

    // Begins a new sequence: sequence numbers from 0, a fresh opening.
    static void restart();
    // Appends the next `count` types of the sequence to `out`.
    static void getObstacles(std::vector<ObstacleType>& out, int count);
    // A positioned, dressed stone for the next sequence number; null if it cannot be made.
    static KRObstacle* create(KRGameLayer* layer, ObstacleType type);
    // Where stone n stands.
    static eng::Vec2 getPosByIndex(int n);

    using eng::Node::init;
    bool init(KRGameLayer* layer, ObstacleType type);
    // Becomes the stone for the next sequence number, as create() would make it, keeping its
    // armature, gold and actions: a run reuses the stone leaving its ring slot.
    void remake(ObstacleType type);

    void setAppearPos();
    bool isSupply() const { return type_ == ObstacleSupply; }
    // Hides the gold.
    void clearSupply();
    // Wobbles now and breaks away after `seconds`; the wobble grows as that time runs down, so
    // the player sees the step allowance go.
    void shake(float seconds);
    void update(float dt) override;
    // The wobble's swing either way, degrees, when `gone` (0 to 1) of the time is gone.
    static float wobbleDegrees(float gone);
    // Shown again at its place, idle; a break-away still pending is dropped.
    void revive();

    ObstacleType getType() const { return type_; }
    int getId() const { return id_; }
    KRGameLayer* getGameLayer() const { return gameLayer_; }
    eng::Sprite* getGold() const { return gold_; }
    eng::Armature* getStone() const { return stone_; }

    // Class-wide sequence state.
    static std::vector<ObstaclePattern> s_data0;  // first half of the opening
    static std::vector<ObstaclePattern> s_data1;  // second half of the opening
    static std::vector<ObstaclePattern> s_data2;  // the endless part
    static ObstaclePattern s_dataTemp;            // this run's opening
    static bool s_finishSimple;                   // the opening is used up
    static int s_index;                           // next type inside the current pattern
    static int s_data2Index;                      // current pattern of s_data2
    static int s_id;                              // sequence number of the next stone

private:
    void dress();
    void playStone(const char* movement);
    void stopWobble();

    KRGameLayer* gameLayer_ = nullptr;
    ObstacleType type_ = ObstacleStone;
    int id_ = 0;
    eng::Sprite* gold_ = nullptr;     // child
    eng::Armature* stone_ = nullptr;  // child
    eng::RefPtr<eng::Action> goldBob_;    // the gold's up-and-down, run again when gold returns
    eng::RefPtr<eng::Action> breakAway_;  // the wobble's delayed crumble, run again at each wobble
    eng::DelayTime* breakAwayDelay_ = nullptr;  // inside breakAway_
    // The growing wobble, on top of the armature's own.
    bool wobbling_ = false;
    float wobbleTime_ = 0.f;   // since the wobble began
    float wobbleTotal_ = 0.f;  // until the break-away
    float wobblePhase_ = 0.f;  // radians
};
