// The run, driven frame by frame: start, allowance, jumps, gold, death, revive, end of run.
#include "gameplay/KRGameLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/KRGlobal.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Label.h"
#include "offers/KRRevive.h"
#include "tests/game/gameplay/RunTestSupport.h"

namespace {

using runtest::RunTest;

// Plays a run on a scripted board and checks the layer, character, HUD, sounds and platform calls
// at chosen frames. A test scripts the board and pins parameters before startRun, which builds the
// layer and HUD, then waits with stepUntilReady until the character stands. A jump call only
// stores a request; the next frame carries it out, so a harness step follows before results are
// read. In a board string 'o' is a plain stone, 'g' one with gold and 'x' a gap, and the character
// starts on index 1. Here dt is one frame, a sixtieth of a second.
constexpr float dt = mrtest::Harness::kFrame;

class GameLayerTest : public RunTest {
protected:
    // Plain stones all the way unless a test scripts its own board.
    void SetUp() override {
        // The base setup goes first and the default board follows it. A test with its own board
        // scripts it again before startRun.
        RunTest::SetUp();
        runtest::scriptBoard(std::string(60, 'o'));
    }
    // Null when there is no revive dialog, which is how the tests tell that no offer was made.
    KRRevive* offer() { return harness.find<KRRevive>(); }
    std::string hudText(const char* key) { return hud->getLabelByKey(key)->getString(); }
    // Frames until `pred` holds (at most `max`); -1 when it never does.
    int framesUntil(const std::function<bool()>& pred, int max = 600) {
        // The step comes before the check, so a predicate that already holds gives 1 and not 0.
        for (int i = 1; i <= max; ++i) {
            harness.step();
            if (pred()) return i;
        }
        return -1;
    }
};

TEST_F(GameLayerTest, RunStartsWithTenStonesFlyingInWhileTheCharacterDropsIn) {
    runtest::scriptBoard("oogxo" + std::string(55, 'o'));
    startRun();
    // The ring has twenty slots, of which the first ten are filled at the start; the rest stay
    // null until the character moves on.
    ASSERT_EQ(layer->getRing().size(), 20u);
    EXPECT_EQ(layer->getStonesCreated(), 10);
    for (int i = 0; i < 20; ++i) {
        KRObstacle* stone = layer->getRing()[size_t(i)];
        if (i >= 10) {
            EXPECT_EQ(stone, nullptr) << i;
            continue;
        }
        ASSERT_NE(stone, nullptr) << i;
        EXPECT_EQ(stone->getId(), i);
        EXPECT_EQ(stone->isVisible(), i != 0) << "the slot behind the character is hidden";
    }
    // Ring indexes follow the board string: in "oogxo" index 2 is 'g' and index 3 is 'x'.
    EXPECT_EQ(layer->getRing()[2]->getType(), ObstacleSupply);
    EXPECT_EQ(layer->getRing()[3]->getType(), ObstacleGap);
    // Stone 5 starts its flight at (1000, -200), to the right of and below its final place.
    EXPECT_EQ(layer->getRing()[5]->getPosition(), eng::Vec2(100 + 5 * 150 + 150, 200 - 400));

    KRPlayer* player = layer->getPlayer();
    // The character begins 640 above its standing height, over index 1: x is 100 + 150 = 250.
    EXPECT_EQ(player->getPosition(), eng::Vec2(250, 235 + 640));
    EXPECT_FALSE(player->isReady());
    EXPECT_EQ(effectsPlayed("SoundFiles/Eff_Fall.mp3"), 1);
    // Stone 9 is the last to arrive, after 0.225 + 0.25 = 0.475 s, so 0.48 s is just enough for
    // all ten.
    harness.stepSeconds(0.48);  // stone 9 arrives after 0.025 x 9 + 0.25 s
    for (int i = 0; i < 10; ++i) EXPECT_EQ(layer->getRing()[size_t(i)]->getPosition(), KRObstacle::getPosByIndex(i));
    EXPECT_FALSE(player->isReady());
    // Brings the total to 0.5 s plus two frames, by which time the drop is over.
    harness.stepSeconds(0.02 + 2 * dt);
    EXPECT_TRUE(player->isReady());
    EXPECT_EQ(player->getPosition(), eng::Vec2(250, 235));
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0.f);
    // Until the first jump the clock holds a very large waiting value, so a player who has not
    // begun cannot time out.
    EXPECT_EQ(layer->getTimeLeft() > 9990.f, true) << "waiting for the first jump";
    EXPECT_TRUE(layer->isBattleStartDue());
}

TEST_F(GameLayerTest, AllowanceShrinksWithTheScoreDownToTwoTenths) {
    startRun();
    stepUntilReady();
    // The allowance is 1.5 s less a hundredth per point: 1.4 at score 10, 0.5 at 100, 0.2 at 130.
    EXPECT_FLOAT_EQ(layer->getTime(), 1.5f);
    // A large jump scores 3 and a small one 1, so 33 large and one small give 99 + 1 = 100.
    for (int i = 0; i < 33; ++i) jumpAndLand(true);
    jumpAndLand(false);
    ASSERT_EQ(layer->getScore(), 100);
    EXPECT_FLOAT_EQ(layer->getTime(), 0.5f);
    // A jump sets the allowance from the score before its points, less the frame it started in.
    layer->largeJump();
    harness.step();
    // The jump started at score 100, so 0.5 applies. Taking the new score of 103 would give 0.47.
    EXPECT_FLOAT_EQ(layer->getTimeLeft(), 0.5f - dt);
    stepUntilReady();
    // From 103, nine large jumps add 27 and reach 130, where the formula meets its lower bound.
    for (int i = 0; i < 9; ++i) jumpAndLand(true);
    ASSERT_EQ(layer->getScore(), 130);
    EXPECT_NEAR(layer->getTime(), 0.2f, 1e-6f);
    jumpAndLand(false);
    ASSERT_EQ(layer->getScore(), 131);
    // At 131 the formula would give 0.19, so the bound applies. The comparison can be exact
    // because the result is the constant itself and not a rounded difference.
    EXPECT_EQ(layer->getTime(), 0.2f);
    EXPECT_FALSE(layer->isEnded());
}

TEST_F(GameLayerTest, WorkedExampleAtScoreTenWithSmallTimeThreeTenths) {
    // The animation is registered before the run starts, as the test reads the movement names of a
    // stone's armature.
    runtest::registerArmature("AE_stone");
    startRun();
    stepUntilReady();
    for (int i = 0; i < 10; ++i) jumpAndLand(false);
    ASSERT_EQ(layer->getScore(), 10);
    // Ten small jumps from index 1 end on index 11, so the next one lands on stone 12.
    ASSERT_EQ(layer->getPlayerIndex(), 11);

    layer->smallJump();
    harness.step();  // frame F: the jump begins, and its frame already counts against the allowance
    EXPECT_FLOAT_EQ(layer->getTimeLeft(), 1.4f - dt);
    KRObstacle* target = layer->getStoneAt(12);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->getStone(), nullptr);
    auto movement = [&] { return target->getStone()->getAnimation()->getCurrentMovementID(); };
    EXPECT_EQ(movement(), "AE_stone_Loop") << "the stone wobbles at once";
    KRPlayer* player = layer->getPlayer();
    EXPECT_FALSE(player->isReady());

    // Landing 0.3 s (18 frames) after F.
    harness.step(17);
    EXPECT_FALSE(player->isReady());
    // The checks at F + 17 and F + 19 enclose the landing at F + 18 without depending on how the
    // float times round in that very frame.
    harness.step(2);  // F + 19
    EXPECT_TRUE(player->isReady());
    EXPECT_EQ(player->getPosition(), KRPlayer::getPosOnIndex(12));

    // The stone breaks away 1.55 s (93 frames) after F.
    harness.step(92 - 19);
    EXPECT_EQ(movement(), "AE_stone_Loop");
    harness.step(2);  // F + 94
    EXPECT_EQ(movement(), "AE_stone_Out");

    // Time-out 1.4 s after landing, about 1.7 s after F: the allowance counts the frame of F too,
    // so the 1.4 s are used up at F + 101 (85 counted frames) and the fall starts there.
    harness.step(100 - 94);
    EXPECT_TRUE(player->isReady());
    EXPECT_GT(layer->getTimeLeft(), 0.f);
    EXPECT_EQ(effectsPlayed("SoundFiles/Eff_Dead.mp3"), 0);
    harness.step();  // F + 101
    EXPECT_FALSE(player->isReady());
    EXPECT_EQ(layer->getTimeLeft(), 0.f);
    EXPECT_EQ(effectsPlayed("SoundFiles/Eff_Dead.mp3"), 1) << "the death sound starts with the fall";

    // The fall takes 0.4 s; then the stone under it is hidden and the run ends (no offer yet).
    harness.stepSeconds(0.45);
    EXPECT_FALSE(target->isVisible());
    EXPECT_TRUE(layer->isOver());
    // The jump onto stone 12 had scored before the time-out, so the run ends with 10 + 1 = 11.
    EXPECT_EQ(KRGlobal::getGameScore(), 11);
    EXPECT_EQ(TovaGlobal::getPlayNum(), 1);
    // The fall ends 420 below the standing height, at y = -185.
    EXPECT_NEAR(player->getPositionY(), 235.f - 420.f, 0.01f);
}

TEST_F(GameLayerTest, BurstOfTapsWhileStandingMakesOneJumpTheFirst) {
    startRun();
    stepUntilReady();
    layer->smallJump();
    layer->largeJump();
    layer->largeJump();
    // One request is held at a time and the first tap keeps the place; the two large jumps are
    // dropped, so the score becomes 1 and the index 2.
    EXPECT_EQ(layer->getPendingJump(), KRGameLayer::SmallJumpRequest);
    harness.step();
    EXPECT_EQ(layer->getScore(), 1);
    EXPECT_EQ(layer->getPlayerIndex(), 2);
    EXPECT_EQ(layer->getPendingJump(), KRGameLayer::NoJumpRequest);
}

TEST_F(GameLayerTest, TapsInTheAirLeaveTheJumpAloneAndTheFirstIsTakenOnLanding) {
    startRun();
    stepUntilReady();
    layer->smallJump();
    harness.step();
    harness.step(5);
    const eng::Vec2 midAir = layer->getPlayer()->getPosition();
    layer->largeJump();
    layer->smallJump();
    // The small jump's own request was used up in the frame it began, so the place is free again
    // and the first tap in the air takes it.
    EXPECT_EQ(layer->getPendingJump(), KRGameLayer::LargeJumpRequest);
    harness.step();
    EXPECT_GT(layer->getPlayer()->getPositionX(), midAir.x);
    EXPECT_EQ(layer->getScore(), 1) << "nothing happens in the air";
    // On landing the held request starts at once.
    ASSERT_GT(framesUntil([&] { return layer->getScore() == 4; }), 0);
    EXPECT_EQ(layer->getPlayerIndex(), 4);
}

TEST_F(GameLayerTest, LargeJumpPassesOverAGapOrGoldWithoutTouchingIt) {
    struct Case {
        const char* board;
        bool goldInBetween;
    };
    // The large jump goes from index 1 to 3, so index 2 is the one passed over: a gap in "ooxo",
    // gold in "oogo".
    for (const Case c : {Case{"ooxo", false}, Case{"oogo", true}}) {
        SCOPED_TRACE(c.board);
        runtest::scriptBoard(c.board + std::string(56, 'o'));
        startRun();
        stepUntilReady();
        const int gold = TovaGlobal::getGold();
        jumpAndLand(true);
        EXPECT_EQ(layer->getScore(), 3);
        EXPECT_EQ(layer->getPlayerIndex(), 3);
        EXPECT_FALSE(layer->isEnded());
        // Waits beyond the time a pickup would need, so that a delayed collection would show.
        harness.stepSeconds(0.5);
        EXPECT_EQ(TovaGlobal::getGold(), gold);
        if (c.goldInBetween) {
            EXPECT_TRUE(layer->getStoneAt(2)->getGold()->isVisible());
        }
        // Each pass builds its own layer and HUD, so the old pair is taken out of the scene first.
        layer->removeFromParent();
        hud->removeFromParent();
    }
}

TEST_F(GameLayerTest, GoldOnTheLandingStoneIsCollectedSmallTimeAfterALargeJump) {
    runtest::scriptBoard("ooog" + std::string(56, 'o'));
    startRun();
    stepUntilReady();
    TovaGlobal::addGold(5);
    hud->flush();
    KRObstacle* target = layer->getStoneAt(3);
    layer->largeJump();
    harness.step();  // the jump begins; the pickup and the "+1" wait s_smallTime from the next frame
    // The label is found as the scene's last child, so nothing else may be added to the scene
    // after it in this frame. It exists from the start of the jump but is hidden until the pickup.
    auto* plusOne = dynamic_cast<eng::Label*>(harness.scene()->getChildren().back());
    ASSERT_NE(plusOne, nullptr);
    EXPECT_EQ(plusOne->getString(), "+1");
    EXPECT_FALSE(plusOne->isVisible());
    // The delay is 18 frames: after 17 the gold is still uncollected, and two frames later it has
    // been added.
    harness.step(17);
    EXPECT_EQ(TovaGlobal::getGold(), 5);
    EXPECT_TRUE(target->getGold()->isVisible());
    harness.step(2);
    EXPECT_EQ(TovaGlobal::getGold(), 6);
    EXPECT_EQ(hudText("goldBonus"), "6");
    EXPECT_FALSE(target->getGold()->isVisible());
    EXPECT_TRUE(plusOne->isVisible());
    // The character's position is relative to the scrolling layer and the label's to the scene, so
    // the layer's offset is added before they are compared.
    const eng::Vec2 p = layer->getPlayer()->getPosition() + layer->getPosition();
    EXPECT_NEAR(plusOne->getPositionX(), p.x, 30.f);
    EXPECT_GT(plusOne->getPositionY(), p.y + 120.f);
    // Holds the label past its removal, so that its parent can still be read.
    eng::RefPtr<eng::Label> keep(plusOne);
    harness.stepSeconds(0.35);
    EXPECT_EQ(plusOne->getParent(), nullptr) << "the label goes after rising";
}

TEST_F(GameLayerTest, SmallJumpIntoAGapKillsWithoutScoringAndStillStartsTheBattle) {
    runtest::scriptBoard("oox" + std::string(57, 'o'));
    startRun();
    stepUntilReady();
    layer->smallJump();
    // This one frame starts the battle and the death sound, but sends no score change because the
    // target is a gap.
    harness.step();
    EXPECT_EQ(calls("PXTriggerBattleStart"), 1);
    EXPECT_EQ(calls("PXTriggerScoreChange"), 0);
    EXPECT_EQ(effectsPlayed("SoundFiles/Eff_Dead.mp3"), 1);
    EXPECT_EQ(effectsPlayed("SoundFiles/one1.mp3"), 1);
    EXPECT_FALSE(layer->isEnded());
    // 0.3 s of jump and 0.4 s of fall make 0.7 s; two frames are added for rounding. The run
    // counts as ended only when the fall is over.
    harness.stepSeconds(0.7 + 2 * dt);  // jump, then a 0.4 s fall
    EXPECT_TRUE(layer->isOver());
    EXPECT_EQ(layer->getScore(), 0);
    // A deadly jump does not move the index, which stays on the stone the character left. A revive
    // puts it back there.
    EXPECT_EQ(layer->getPlayerIndex(), 1);
    EXPECT_EQ(effectsPlayed("SoundFiles/dead1.mp3"), 1);
}

TEST_F(GameLayerTest, BattleStartOncePerRunScoreChangeForEveryScoringJump) {
    startRun();
    stepUntilReady();
    jumpAndLand(false);
    jumpAndLand(true);
    jumpAndLand(false);
    EXPECT_EQ(calls("PXTriggerBattleStart"), 1);
    const auto changes = PlatformFake::instance().callsTo("PXTriggerScoreChange");
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].args, (std::vector<std::string>{"1", "1"}));
    // The arguments are the total after the jump and the points it gave: the large jump takes 1 to
    // 4 and reports "4", "3".
    EXPECT_EQ(changes[1].args, (std::vector<std::string>{"4", "3"}));
    EXPECT_EQ(changes[2].args, (std::vector<std::string>{"5", "1"}));
    EXPECT_EQ(hudText("score"), "5");
    // Stones are made as the character goes: nine ahead of it, at most twenty in all.
    EXPECT_EQ(layer->getStonesCreated() - layer->getPlayerIndex(), 9);
}

TEST_F(GameLayerTest, ScoreLimitReachedByALargeJumpEndsTheRunWithoutOffer) {
    params.scoreUpperLimit = 100;
    runtest::pinParams(params);
    // Five finished runs are more than the three an offer needs, so its absence below is due to
    // the score limit.
    for (int i = 0; i < 5; ++i) TovaGlobal::addPlayNum();  // an offer would be allowed
    startRun();
    stepUntilReady();
    for (int i = 0; i < 33; ++i) jumpAndLand(true);
    ASSERT_EQ(layer->getScore(), 99);
    layer->largeJump();
    harness.step();
    // The HUD receives the uncapped sum 99 + 3 = 102, while the layer and the stored result are
    // capped at 100.
    EXPECT_EQ(hudText("score"), "102");
    EXPECT_EQ(layer->getScore(), 100);
    EXPECT_EQ(KRGlobal::getGameScore(), 100);
    EXPECT_TRUE(layer->isOver());
    EXPECT_FALSE(layer->isUpdateScheduled());
    EXPECT_EQ(layer->getPendingJump(), KRGameLayer::NoJumpRequest);
    EXPECT_EQ(TovaGlobal::getPlayNum(), 6);
    harness.stepSeconds(1.2);
    EXPECT_EQ(offer(), nullptr);
}

TEST_F(GameLayerTest, ReviveIsOfferedOnlyFromTipsReviveFinishedRuns) {
    struct Case {
        int finishedRuns;
        bool offered;
    };
    // Runs 2 and 3 are the two sides of the threshold; 0 and 7 lie well away from it.
    for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{7, true}}) {
        SCOPED_TRACE(c.finishedRuns);
        eng::UserDefaults::instance().setIntegerForKey("s_playNum", c.finishedRuns);
        runtest::scriptBoard("oox" + std::string(57, 'o'));
        startRun();
        stepUntilReady();
        layer->smallJump();
        harness.stepSeconds(0.8);
        EXPECT_TRUE(layer->isEnded());
        EXPECT_EQ(offer() != nullptr, c.offered);
        EXPECT_EQ(layer->isOver(), !c.offered);
        EXPECT_EQ(layer->isWaitingForReviveAnswer(), c.offered);
        // A run counts as finished once it is over, so while an offer is open the number stays at
        // 3 or 7 and otherwise grows by one.
        EXPECT_EQ(TovaGlobal::getPlayNum(), c.finishedRuns + (c.offered ? 0 : 1));
        if (c.offered) {
            // The clock goes back to the waiting value, so the allowance cannot run out while the
            // player decides.
            EXPECT_EQ(layer->getTimeLeft(), KRGameLayer::kWaitingTime);
        }
        layer->removeFromParent();
        hud->removeFromParent();
        harness.step();
    }
}

TEST_F(GameLayerTest, AfterARevivedDeathTheNextDeathEndsTheRun) {
    eng::UserDefaults::instance().setIntegerForKey("s_playNum", 3);
    runtest::scriptBoard("oox" + std::string(57, 'o'));
    startRun();
    stepUntilReady();
    layer->smallJump();
    harness.stepSeconds(0.8);
    ASSERT_NE(offer(), nullptr);
    // Clears the sounds of the start and the death, so the counts below belong to the revive
    // alone.
    harness.audio().clear();

    TovaGlobal::dispatchReviveEvent(1);
    EXPECT_FALSE(layer->isWaitingForReviveAnswer());
    EXPECT_EQ(harness.audio().callsOf(eng::AudioCall::Kind::StopEffect).size(), 1u) << "the death voice stops";
    EXPECT_EQ(effectsPlayed("SoundFiles/Eff_Fall.mp3"), 1);
    KRPlayer* player = layer->getPlayer();
    EXPECT_FALSE(player->isVisible());
    layer->largeJump();  // taps while it comes back are dropped
    // The character stays hidden for 0.3 s; two frames more show it near the top of its drop,
    // still over 580 above its standing height.
    harness.stepSeconds(0.3 + 2 * dt);
    EXPECT_TRUE(player->isVisible());
    EXPECT_GT(player->getPositionY(), 235.f + 580.f) << "shown high above its slot, dropping";
    harness.stepSeconds(0.5);
    EXPECT_TRUE(player->isReady());
    // It comes back on index 1, where it jumped from, and not over the gap at index 2.
    EXPECT_EQ(player->getPosition(), KRPlayer::getPosOnIndex(1));
    EXPECT_EQ(layer->getPendingJump(), KRGameLayer::NoJumpRequest);
    EXPECT_EQ(layer->getScore(), 0);
    EXPECT_GT(layer->getTimeLeft(), 9990.f) << "no hurry for the first jump after a revive";

    // The gap is still ahead, so the same jump kills again. Three finished runs would allow an
    // offer, but this run has had its one.
    layer->smallJump();
    harness.stepSeconds(0.8);
    EXPECT_TRUE(layer->isOver());
    EXPECT_EQ(TovaGlobal::getPlayNum(), 4);
    // The first offer's dialog is the only one ever made.
    int dialogs = 0;
    for (eng::Node* child : hud->getChildren()) dialogs += dynamic_cast<KRRevive*>(child) != nullptr;
    // An upper bound is used because the answered dialog may or may not still hang on the HUD.
    EXPECT_LE(dialogs, 1);
}

TEST_F(GameLayerTest, JumpIntoAGapInTheFrameTheAllowanceEndsDiesOnce) {
    eng::UserDefaults::instance().setIntegerForKey("s_playNum", 3);
    runtest::scriptBoard("ooox" + std::string(56, 'o'));
    startRun();
    stepUntilReady();
    jumpAndLand(false);
    // Stand until the next frame would use up the allowance, then hop into the gap in it.
    ASSERT_TRUE(harness.stepUntil([&] { return layer->getTimeLeft() - dt < 0.f; }, 200));
    layer->smallJump();
    // The time-out and the jump into the gap fall due in the same frame, and must lead to one
    // death sound and one fall.
    harness.step();
    EXPECT_EQ(effectsPlayed("SoundFiles/Eff_Dead.mp3"), 1);
    harness.stepSeconds(1.0);
    // A second death would end the run, as a run gets one offer; an open offer therefore shows
    // that a single death was counted.
    EXPECT_NE(offer(), nullptr);
    EXPECT_FALSE(layer->isOver()) << "one death: the offer stands";
    EXPECT_TRUE(layer->isWaitingForReviveAnswer());
}

TEST_F(GameLayerTest, ReviveAndGameOverOnlyAnswerAnOfferOnce) {
    startRun();
    stepUntilReady();
    layer->revive();  // no offer made: nothing happens
    EXPECT_TRUE(layer->getPlayer()->isReady());
    layer->gameOver();
    // The second call changes nothing, so the finished run is counted once.
    layer->gameOver();
    EXPECT_EQ(TovaGlobal::getPlayNum(), 1);
}

TEST_F(GameLayerTest, LayerWithoutHudNeverTimesOut) {
    // Without a HUD the clock does not run at all: after 10 s it still equals the waiting value
    // exactly.
    startRun(false);
    harness.stepSeconds(10);
    EXPECT_EQ(layer->getTimeLeft(), KRGameLayer::kWaitingTime);
    EXPECT_TRUE(layer->getPlayer()->isReady());

    startRun(true);
    harness.stepSeconds(2);
    // With a HUD the clock does run while waiting, but from a value so large that it does not
    // matter in play.
    EXPECT_LT(layer->getTimeLeft(), KRGameLayer::kWaitingTime - 1.f);
}

TEST_F(GameLayerTest, MissingParametersEndTheRunAtItsFirstScore) {
    // The score limit then reads 0, so the first point already reaches it: the HUD shows 1 and the
    // result is capped to 0.
    ParamHelper::destroyInstance();  // every value reads 0
    startRun();
    stepUntilReady();
    layer->smallJump();
    harness.step();
    EXPECT_EQ(hudText("score"), "1");
    EXPECT_TRUE(layer->isOver());
    EXPECT_EQ(KRGlobal::getGameScore(), 0);
    harness.stepSeconds(1.5);
    EXPECT_EQ(offer(), nullptr);
}

TEST_F(GameLayerTest, AScoreLimitBeyondTheIntRangeIsTheLargestInt) {
    // 3e10 is above 2147483647, and C++ leaves the conversion of an out-of-range float to int
    // undefined, so the limit has to be clamped before it is converted.
    params.scoreUpperLimit = 3e10f;
    runtest::pinParams(params);
    startRun();
    stepUntilReady();
    EXPECT_EQ(KRGameLayer::getScoreUpperLimit(), 2147483647);
    jumpAndLand(false);
    EXPECT_EQ(layer->getScore(), 1);
    EXPECT_FALSE(layer->isOver());
}

TEST_F(GameLayerTest, CharacterWearsTheCurrentRoleAndPlaysItsMovements) {
    // Role 1 is worn from the start and role 12 is changed to later; both need their armatures
    // registered before they are put on.
    runtest::registerArmature("AE_Role1");
    runtest::registerArmature("AE_Role12");
    startRun();
    KRPlayer* player = layer->getPlayer();
    ASSERT_NE(player->getBody(), nullptr);
    auto movement = [&] { return player->getBody()->getAnimation()->getCurrentMovementID(); };
    EXPECT_EQ(player->getBody()->getArmatureName(), "AE_Role1");
    EXPECT_EQ(player->getBody()->getLocalZOrder(), KRPlayer::kBodyZOrder);
    EXPECT_EQ(movement(), "AE_Role_Idle");
    stepUntilReady();
    layer->smallJump();
    harness.step();
    EXPECT_EQ(movement(), "AE_Role_One");
    stepUntilReady();
    EXPECT_EQ(movement(), "AE_Role_Step");
    layer->largeJump();
    harness.step();
    EXPECT_EQ(movement(), "AE_Role_Two");

    // Another role chosen meanwhile is worn at once, standing idle.
    TovaRole::saveCurIndex(12);
    TovaGlobal::dispatchChangeRoleEvent();
    ASSERT_NE(player->getBody(), nullptr);
    EXPECT_EQ(player->getBody()->getArmatureName(), "AE_Role12");
    EXPECT_EQ(movement(), "AE_Role_Idle");
    stepUntilReady();
    EXPECT_EQ(layer->getScore(), 4);
}

TEST_F(GameLayerTest, MissingRoleArmatureLeavesAnEmptyCharacterThatStillPlays) {
    startRun();
    // No role armature is registered here, so there is no body; position, landing and score do not
    // depend on one.
    EXPECT_EQ(layer->getPlayer()->getBody(), nullptr);
    stepUntilReady();
    jumpAndLand(false);
    jumpAndLand(true);
    EXPECT_EQ(layer->getScore(), 4);
    EXPECT_EQ(layer->getPlayer()->getPosition(), KRPlayer::getPosOnIndex(4));
}

TEST_F(GameLayerTest, DeadlyJumpStopsWhatTheCharacterWasStillDoing) {
    runtest::scriptBoard("oox" + std::string(57, 'o'));
    startRun();
    stepUntilReady();
    KRPlayer* player = layer->getPlayer();
    // This action would last 5 s and lift the character, so it would still be running after the
    // jump unless it is stopped.
    player->runAction(eng::MoveBy::create(5.f, eng::Vec2(0, 100)));
    layer->smallJump();
    harness.step();
    // Zero also shows that the jump itself is not carried by an action on the character's node.
    EXPECT_EQ(player->getNumberOfRunningActions(), 0u);
    harness.stepSeconds(0.3);
    // The character covers the full distance to index 2 before it falls, even though its index
    // stays at 1.
    EXPECT_NEAR(player->getPositionX(), KRPlayer::getPosOnIndex(2).x, 0.01f) << "jumped into the gap";
}

}  // namespace
