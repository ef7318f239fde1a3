// Stones: the hand-made patterns, the run's slot sequence, and one stone's looks and states.
#include "gameplay/KRObstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/KRRandom.h"
#include "engine/actions/Action.h"
#include "engine/textures/SpriteFrameCache.h"
#include "tests/game/gameplay/RunTestSupport.h"

namespace {

using runtest::RunTest;

// Checks the stones from the pattern tables up to single nodes. The pattern tests make sure that
// no table, and no joint between two tables, puts two gaps side by side. The sequence tests follow
// getObstacles from the random opening into the endless patterns, and predict its draws by seeding
// the generator twice with the same number. The stone tests build nodes and step frames to see
// them wobble, break away, revive and turn into another type. The sequence lives in KRObstacle's
// static members, which carry over between calls, so tests call restart before relying on them.
std::string text(const std::vector<ObstacleType>& types) {
    std::string s;
    for (ObstacleType t : types) s += t == ObstacleGap ? 'x' : t == ObstacleSupply ? 'g' : 'o';
    return s;
}

// Jumps cover one or two slots, so a single gap can be crossed but a pair cannot. In "oxxo" the
// second x at index 2 finds a gap before it and gives true; "oxox" gives false. Starting at 1
// keeps the look back in range and makes an empty pattern false.
bool twoGapsInARow(const ObstaclePattern& a) {
    for (size_t i = 1; i < a.size(); ++i)
        if (a[i] == ObstacleGap && a[i - 1] == ObstacleGap) return true;
    return false;
}

// Works on a copy, since the patterns passed in are shared tables. Joining matters because "ox"
// and "xo" are each fine alone but make "oxxo" together.
ObstaclePattern joined(const ObstaclePattern& a, const ObstaclePattern& b) {
    ObstaclePattern j = a;
    j.insert(j.end(), b.begin(), b.end());
    return j;
}

// The thirteen lengths are four first halves, four second halves and five endless patterns, in
// that order. The draws elsewhere in these tests, KRRandomIndex(4) and KRRandomIndex(5), rely on
// these group sizes.
TEST(ObstaclePatternsTest, ThirteenPatternsOfTheirLengthsLeavableEverywhere) {
    const auto& first = openingFirstPatterns();
    const auto& second = openingSecondPatterns();
    const auto& endless = endlessPatterns();
    std::vector<size_t> lengths;
    for (const auto* list : {&first, &second, &endless})
        for (const ObstaclePattern& p : *list) lengths.push_back(p.size());
    EXPECT_EQ(lengths, (std::vector<size_t>{50, 51, 51, 50, 39, 40, 40, 38, 54, 54, 54, 54, 56}));

    for (const auto* list : {&first, &second, &endless})
        for (const ObstaclePattern& p : *list) {
            // A pattern that opens with a stone can follow any other, even one that ends in a gap.
            EXPECT_EQ(p.front(), ObstacleStone);
            EXPECT_FALSE(twoGapsInARow(p));
        }
    // The character starts on slot 1 with slot 0 behind it.
    for (const ObstaclePattern& p : first) EXPECT_EQ(p[1], ObstacleStone);
    // Every joint the sequence can make.
    for (const ObstaclePattern& a : first)
        for (const ObstaclePattern& b : second) EXPECT_FALSE(twoGapsInARow(joined(a, b)));
    // The opening is followed by endless pattern 0 every time, so the second halves need checking
    // against that one alone.
    for (const ObstaclePattern& a : second) EXPECT_FALSE(twoGapsInARow(joined(a, endless[0])));
    // Pairs a pattern with itself too, because the draw covers all five indices and may repeat the
    // current one.
    for (const ObstaclePattern& a : endless)
        for (const ObstaclePattern& b : endless) EXPECT_FALSE(twoGapsInARow(joined(a, b)));
    EXPECT_EQ(text(first[0]), "ooooogxoxoxgxooxogxogxoooxgogxoogxoogoxoogoxoogoxg");
    EXPECT_EQ(text(endless[4]), "oxogooxoooogooxooxogoxoooxogoooooxogoooxooogoxooooogoxoo");
}

class SequenceTest : public RunTest {};

TEST_F(SequenceTest, OpeningIsOnePickOfEachHalfThenEndlessPatternZero) {
    // Drawing twice and then seeding again shows which patterns restart will pick. It works only
    // as long as restart draws the first half before the second and nothing ahead of them.
    srand48(77);
    const int a = KRRandomIndex(4);
    const int b = KRRandomIndex(4);
    srand48(77);
    KRObstacle::restart();
    const ObstaclePattern opening = joined(openingFirstPatterns()[size_t(a)], openingSecondPatterns()[size_t(b)]);
    EXPECT_EQ(KRObstacle::s_dataTemp, opening);
    EXPECT_EQ(KRObstacle::s_id, 0);

    // Requests of one and two types, as jumps make them, read the sequence straight through the
    // joint into the endless part.
    std::vector<ObstacleType> got;
    // getObstacles appends to the vector, so got collects the whole sequence over many calls.
    KRObstacle::getObstacles(got, 10);
    int step = 1;
    while (got.size() < opening.size() + 20) {
        KRObstacle::getObstacles(got, step);
        // Alternates between 1 and 2, since 3 - 1 is 2 and 3 - 2 is 1.
        step = 3 - step;
    }
    const ObstaclePattern expected = joined(opening, endlessPatterns()[0]);
    // The last request may run one type past the wanted length, so both sides are cut to the
    // opening plus twenty.
    EXPECT_EQ(text(std::vector<ObstacleType>(got.begin(), got.begin() + long(opening.size() + 20))),
              text(std::vector<ObstacleType>(expected.begin(), expected.begin() + long(opening.size() + 20))));
    EXPECT_TRUE(KRObstacle::s_finishSimple);
    // Twenty types or so into a pattern of 54, no new pattern has been drawn yet.
    EXPECT_EQ(KRObstacle::s_data2Index, 0);
}

TEST_F(SequenceTest, TwoTypesAcrossAPatternJointTakeTheFirstOfANewPattern) {
    KRObstacle::restart();
    // Setting the statics by hand skips the opening and puts the read position on the last type of
    // endless pattern 2, index 53 of 54.
    KRObstacle::s_finishSimple = true;
    KRObstacle::s_data2Index = 2;
    KRObstacle::s_index = int(endlessPatterns()[2].size()) - 1;  // one type left
    srand48(5);
    const int next = KRRandomIndex(5);
    srand48(5);
    std::vector<ObstacleType> got;
    KRObstacle::getObstacles(got, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], endlessPatterns()[2].back());
    // The request is split: one type from the old pattern's end, one from the new pattern's start.
    // The index then stands at 1, so the next request goes on with the new pattern's second type.
    EXPECT_EQ(got[1], endlessPatterns()[size_t(next)][0]);
    EXPECT_EQ(KRObstacle::s_data2Index, next);
    EXPECT_EQ(KRObstacle::s_index, 1);
    got.clear();
    KRObstacle::getObstacles(got, 1);
    EXPECT_EQ(got, (std::vector<ObstacleType>{endlessPatterns()[size_t(next)][1]}));
    EXPECT_EQ(KRObstacle::s_index, 2);
}

// Reading up to the very end does not switch patterns yet. The index rests at the opening's size,
// one past its last type, and the next request makes the switch before it reads.
TEST_F(SequenceTest, OpeningEndingExactlyWithARequestGoesOnWithEndlessPatternZero) {
    KRObstacle::restart();
    const int size = int(KRObstacle::s_dataTemp.size());
    KRObstacle::s_index = size - 2;
    std::vector<ObstacleType> got;
    KRObstacle::getObstacles(got, 2);
    EXPECT_FALSE(KRObstacle::s_finishSimple);
    EXPECT_EQ(KRObstacle::s_index, size);
    got.clear();
    KRObstacle::getObstacles(got, 2);
    EXPECT_TRUE(KRObstacle::s_finishSimple);
    EXPECT_EQ(text(got), text(ObstaclePattern(endlessPatterns()[0].begin(), endlessPatterns()[0].begin() + 2)));
    EXPECT_EQ(KRObstacle::s_index, 2);
}

class StoneTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        runtest::registerArmature("AE_stone");
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("GameImage/game0.plist", "GameImage/game0.pvr.ccz");
        // Resets the sequence number, so the first stone of each test gets id 0 and stands at
        // (100, 200).
        KRObstacle::restart();
    }
    // Each call uses up the next sequence number, which sets the stone's place. The node joins the
    // scene so that its actions run when frames are stepped.
    KRObstacle* make(ObstacleType type) {
        KRObstacle* stone = KRObstacle::create(nullptr, type);
        harness.scene()->addChild(stone);
        return stone;
    }
    // Needs a stone with an armature; a gap has none, and calling this on it would go through a
    // null pointer.
    static std::string movement(KRObstacle* s) { return s->getStone()->getAnimation()->getCurrentMovementID(); }
};

TEST_F(StoneTest, EachKindIsDressedAndPlacedBySequenceNumber) {
    KRObstacle* stone = make(ObstacleStone);
    KRObstacle* supply = make(ObstacleSupply);
    KRObstacle* gap = make(ObstacleGap);
    EXPECT_EQ(stone->getId(), 0);
    EXPECT_EQ(gap->getId(), 2);
    EXPECT_EQ(KRObstacle::s_id, 3);
    EXPECT_EQ(stone->getPosition(), eng::Vec2(100, 200));
    // Slots are 150 apart: id 2 gives 100 + 2 * 150 = 400.
    EXPECT_EQ(gap->getPosition(), eng::Vec2(400, 200));

    ASSERT_NE(stone->getStone(), nullptr);
    EXPECT_EQ(stone->getStone()->getLocalZOrder(), 9999);
    EXPECT_EQ(movement(stone), "AE_stone_Idle");
    EXPECT_EQ(stone->getGold(), nullptr);
    EXPECT_FALSE(stone->isSupply());

    EXPECT_TRUE(supply->isSupply());
    ASSERT_NE(supply->getGold(), nullptr);
    ASSERT_NE(supply->getGold()->getSpriteFrame(), nullptr) << "gold.png is in game0";
    EXPECT_EQ(supply->getGold()->getPosition(), eng::Vec2(0, 70));
    // The gold rises from 70 to 90 in 0.4 seconds and sinks back in the next 0.4.
    harness.stepSeconds(0.4);
    EXPECT_NEAR(supply->getGold()->getPositionY(), 90.f, 0.5f);
    harness.stepSeconds(0.4);
    EXPECT_NEAR(supply->getGold()->getPositionY(), 70.f, 0.5f);
    supply->clearSupply();
    EXPECT_FALSE(supply->getGold()->isVisible());

    EXPECT_EQ(gap->getChildrenCount(), 0u);
    EXPECT_EQ(gap->getStone(), nullptr);
}

TEST_F(StoneTest, WobblesThenBreaksAwayAndReviveBringsItBackIdle) {
    KRObstacle* stone = make(ObstacleStone);
    // At 60 frames a second 1.55 seconds are 93 frames. After 92 steps the stone must still
    // wobble, and two more must have broken it away.
    stone->shake(1.55f);
    EXPECT_EQ(movement(stone), "AE_stone_Loop");
    harness.step(93 - 1);  // the delay steps from the next frame on
    EXPECT_EQ(movement(stone), "AE_stone_Loop");
    harness.step(2);
    EXPECT_EQ(movement(stone), "AE_stone_Out");

    // Hidden and moved by hand, so that the checks below prove revive restores visibility and
    // place as well as the movement.
    stone->setVisible(false);
    stone->setPosition(0, 0);
    stone->revive();
    EXPECT_TRUE(stone->isVisible());
    EXPECT_EQ(stone->getPosition(), eng::Vec2(100, 200));
    EXPECT_EQ(movement(stone), "AE_stone_Idle");
}

TEST_F(StoneTest, TheWobbleGrowsAsTheAllowanceRunsDown) {
    KRObstacle* stone = make(ObstacleStone);
    eng::Armature* rock = stone->getStone();
    ASSERT_NE(rock, nullptr);
    // The widest swing seen over each tenth of an allowance of 1.5 s.
    stone->shake(1.5f);
    // An allowance of 1.5 seconds is 90 frames, nine to a tenth: frames 0 to 8 fall into entry 0,
    // frames 81 to 89 into entry 9.
    std::vector<float> widest(10, 0.f);
    float lowest = 0.f;
    for (int frame = 0; frame < 90; ++frame) {
        harness.step();
        widest[size_t(frame / 9)] = std::max(widest[size_t(frame / 9)], std::fabs(rock->getRotation()));
        lowest = std::min(lowest, rock->getPositionY());
    }
    EXPECT_LT(widest[0], 3.f) << "a slight tremble at first";
    EXPECT_GT(widest[9], 10.f) << "a wide rock before it gives way";
    // Compares with the tenth two before, not the one just before, so a short dip between
    // neighbouring tenths is allowed while the trend must still grow.
    for (size_t i = 2; i < widest.size(); ++i) EXPECT_GE(widest[i], widest[i - 2]) << "tenth " << i;
    EXPECT_LT(lowest, -4.f) << "it sinks as it goes";

    harness.step(2);
    EXPECT_EQ(movement(stone), "AE_stone_Out");
    harness.step(3);
    EXPECT_FLOAT_EQ(rock->getRotation(), 0.f) << "the break-away takes over";

    stone->revive();
    stone->shake(1.5f);
    // Revived after 1.0 of the 1.5 seconds, in the middle of a swing, so both the tilt and the
    // sinking have to be undone.
    harness.stepSeconds(1.0);
    stone->revive();
    harness.step(3);
    EXPECT_FLOAT_EQ(rock->getRotation(), 0.f) << "a revived stone stands still";
    EXPECT_FLOAT_EQ(rock->getPositionY(), 0.f);
}

TEST_F(StoneTest, ReviveDropsABreakAwayStillPending) {
    KRObstacle* stone = make(ObstacleStone);
    stone->shake(0.5f);
    harness.stepSeconds(0.2);
    stone->revive();
    // The break-away was due at 0.5 seconds. Waiting until 1.2 shows that revive cancelled it and
    // did not merely restart the idle movement.
    harness.stepSeconds(1.0);
    EXPECT_EQ(movement(stone), "AE_stone_Idle");
}

TEST_F(StoneTest, WithoutItsArmatureAStoneIsAnEmptyNodeThatStillWorks) {
    // Drops the armature data registered in SetUp. It has to come before make, as the armature is
    // built when the stone is created.
    eng::ArmatureDataManager::instance().reset();
    KRObstacle* stone = make(ObstacleSupply);
    EXPECT_EQ(stone->getStone(), nullptr);
    EXPECT_NE(stone->getGold(), nullptr);
    // With no armature to swing, the delayed break-away still comes due within the 0.3 seconds and
    // must cope with the null stone.
    stone->shake(0.1f);
    harness.stepSeconds(0.3);
    stone->revive();
    EXPECT_TRUE(stone->isVisible());
}

// A stone that left its slot, whatever it was and went through, comes back exactly as a new
// stone of the next type: placed by the next sequence number, standing idle, with gold only on
// a supply stone, and no crumble left over from its old wobble.
TEST_F(StoneTest, ARemadeStoneIsWhatANewOneOfItsTypeWouldBe) {
    const ObstacleType kinds[] = {ObstacleStone, ObstacleSupply, ObstacleGap};
    for (ObstacleType from : kinds)
        for (ObstacleType to : kinds) {
            // Names the round by letters, for example "g -> x" for a supply stone remade as a gap.
            SCOPED_TRACE(std::string(1, text({from})[0]) + " -> " + text({to})[0]);
            KRObstacle* old = make(from);
            // A gap has no armature whose movement could be read, so only the other kinds are
            // crumbled first.
            if (from != ObstacleGap) {
                old->shake(0.05f);
                harness.stepSeconds(0.2);  // crumbled
                EXPECT_EQ(movement(old), "AE_stone_Out");
            }
            old->shake(0.5f);  // a second crumble still pending
            old->setVisible(false);
            old->setPosition(0, 0);
            old->remake(to);
            KRObstacle* fresh = make(to);
            // The remake took the next sequence number and the fresh stone the one after it, so
            // the two ids differ by one.
            EXPECT_EQ(fresh->getId(), old->getId() + 1);
            EXPECT_EQ(old->getType(), to);
            EXPECT_TRUE(old->isVisible());
            EXPECT_EQ(old->getPosition(), KRObstacle::getPosByIndex(old->getId()));
            // A remade node may keep a hidden armature or gold from its earlier type, where a new
            // one has none at all. What counts is therefore what can be seen, not whether the
            // pointer is null.
            const bool stoneShown = old->getStone() && old->getStone()->isVisible();
            EXPECT_EQ(stoneShown, fresh->getStone() != nullptr);
            if (stoneShown) {
                EXPECT_EQ(movement(old), "AE_stone_Idle");
            }
            const bool goldShown = old->getGold() && old->getGold()->isVisible();
            EXPECT_EQ(goldShown, fresh->getGold() != nullptr);
            harness.stepSeconds(0.4);
            if (goldShown) {
                EXPECT_NEAR(old->getGold()->getPositionY(), 90.f, 0.5f) << "the gold bobs again";
            }
            // Brings the time since the remake to 0.9 seconds, past the 0.5 at which the old
            // crumble would have fired.
            harness.stepSeconds(0.5);
            if (stoneShown) {
                EXPECT_EQ(movement(old), "AE_stone_Idle") << "the old crumble was dropped";
            }
            old->removeFromParent();
            fresh->removeFromParent();
        }
}

}  // namespace
