#pragma once
// The run: the ring of stones, the character, the score, the step allowance, and the rules that
// turn two kinds of tap into jumps, points, gold, death, one revive and the end of the run. It
// has no input of its own: the HUD asks for jumps.
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "gameplay/KRObstacle.h"
#include "gameplay/ObstacleType.h"

class KRSceneFlow;
class KRGameUI;
class KRPlayer;

class KRGameLayer : public eng::Layer {
public:
    enum JumpRequest { SmallJumpRequest = 0, LargeJumpRequest = 1, NoJumpRequest = 2 };
    static constexpr float kWaitingTime = 9999.f;
    static constexpr int kVisibleStones = 10;
    static constexpr int kRingSize = 20;

    static KRGameLayer* create();
    bool init() override;
    void onExit() override;

    void setGameScene(KRSceneFlow* scene) { scene_ = scene; }
    KRSceneFlow* getGameScene() const { return scene_; }
    void setGameUI(KRGameUI* hud) { hud_ = hud; }
    KRGameUI* getGameUI() const { return hud_; }

    void starGame();
    void initPlayer();
    // Jump requests from the HUD: one is held at a time, later ones are dropped until it is used.
    void smallJump();
    void largeJump();
    // The step allowance for the current score.
    float getTime() const;
    void update(float dt) override;

    void smallJumpHelper();
    void largeJumpHelper();
    void addScoreAndIndex(int points, int steps);
    void addSupplyHelper(KRObstacle* stone);
    void createObstacleAndSupply();

    // The character has died.
    void die();
    // The player took the revive offer (paid, or watched a video).
    void revive();
    // The run ends: the offer was declined or not made.
    void gameOver();

    // The score limit, read from the parameters at the first score of the process and kept.
    static int getScoreUpperLimit();
    // Forgets the kept limit, so the next score reads it again.
    static void resetScoreUpperLimit();

    int getScore() const { return score_; }
    float getTimeLeft() const { return timeLeft_; }
    int getPendingJump() const { return pendingJump_; }
    bool isEnded() const { return ended_; }
    bool isOver() const { return over_; }
    bool isWaitingForReviveAnswer() const { return waitingForRevive_; }
    bool isBattleStartDue() const { return battleStartDue_; }
    int getPlayerIndex() const { return playerIndex_; }
    int getStonesCreated() const { return stonesCreated_; }
    KRPlayer* getPlayer() const { return player_; }
    const std::vector<KRObstacle*>& getRing() const { return ring_; }
    KRObstacle* getStoneAt(int sequenceNumber) const;

private:
    void jumpHelper(bool large);
    // Creates the stone for the next sequence number and puts it into its ring slot.
    KRObstacle* addStone(ObstacleType type);
    eng::Action* goldPickup(KRObstacle* stone, float d);
    void showGoldMark(eng::Node* parent, float d);

    // The kept pickup action and the stone whose gold it collects next.
    struct GoldPickup {
        eng::RefPtr<eng::Action> action;
        eng::DelayTime* delay = nullptr;  // inside action
        eng::RefPtr<KRObstacle> stone;
        int id = -1;
    };
    struct GoldMark {
        eng::RefPtr<eng::Label> label;
        eng::RefPtr<eng::Action> rise;
        float d;  // the wait the rise was made with
    };

    KRSceneFlow* scene_ = nullptr;
    KRGameUI* hud_ = nullptr;
    int pendingJump_ = NoJumpRequest;
    KRPlayer* player_ = nullptr;  // child
    int score_ = 0;
    float timeLeft_ = kWaitingTime;
    bool ended_ = false;
    int visibleStones_ = kVisibleStones;
    int ringSize_ = kRingSize;
    int stonesCreated_ = 0;
    int playerIndex_ = 1;
    std::vector<KRObstacle*> ring_;  // children
    std::vector<ObstacleType> nextTypes_;  // the types a jump asks for, kept for its capacity
    GoldPickup pickup_;
    std::vector<GoldMark> goldMarks_;
    int deathSound_ = -1;
    bool battleStartDue_ = true;
    // The death animation runs; nothing else may kill the character until it has.
    bool dying_ = false;
    bool waitingForRevive_ = false;
    bool over_ = false;
};
