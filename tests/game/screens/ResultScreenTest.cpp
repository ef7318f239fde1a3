// The result screen itself: the score count and the record effects, the layout for the screen's
// width, the role on show, and the hand-over by play again, home or a push notice.
#include "screens/KRResultUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "gameplay/KRGameLayer.h"
#include "gameplay/KRGameUI.h"
#include "roles/KRSelectRolePanel.h"
#include "screens/KRMainUI.h"
#include "tests/game/screens/MenuTestSupport.h"
#include "testing/MessageBoxRecorder.h"
#include "ui/TovaLanguage.h"

namespace {

using menutest::MenuTest;

constexpr const char* kScoreSound = "SoundFiles/Eff_Score.mp3";

class ResultScreenTest : public MenuTest {
protected:
    ResultScreenTest() = default;
    // Lets a derived fixture choose the harness options, such as the frame size. They must be
    // known when the base is built, so they are passed up through the constructors and not set in
    // a test body.
    explicit ResultScreenTest(const mrtest::Harness::Options& options) : MenuTest(options) {}

    // A result screen for a run of `score` over a stored best of `best`.
    KRResultUI* result(int score, int best = 0) {
        // The order matters because storeBest() goes through the current game score. For
        // result(40, 100) the score is first 100 and saved, then becomes 40. The other way round,
        // the screen would see a run of 100.
        storeBest(best);
        KRGlobal::setGameScore(score);
        return show(KRResultUI::create());
    }
    // Saves `best` by making it the score of a run, so the current game score is overwritten. A
    // caller that wants another score for the run must set it afterwards.
    static void storeBest(int best) {
        KRGlobal::setGameScore(best);
        KRGlobal::saveUserScore();
    }
    std::string scoreText(KRResultUI* screen) { return screen->getLabelByKey("score")->getString(); }
    // Only PlayEffect calls are narrowed to the score sound. Calls of another kind, such as
    // StopEffect, all come back, so the tests match them to the loop by id.
    std::vector<eng::AudioCall> scoreSounds(eng::AudioCall::Kind kind) {
        std::vector<eng::AudioCall> found;
        for (const auto& call : harness.audio().callsOf(kind))
            if (kind != eng::AudioCall::Kind::PlayEffect || call.path == kScoreSound) found.push_back(call);
        return found;
    }
    // Armatures named `name` beside the new-record headline.
    std::vector<eng::Armature*> effects(KRResultUI* screen, const std::string& name) {
        // Looks among the siblings of the headline and takes hidden armatures too, which lets a
        // test hold the effects before they appear and then watch their visibility.
        std::vector<eng::Armature*> found;
        for (eng::Armature* a : childrenOf<eng::Armature>(screen->getSpriteByKey("newRecordLogo")->getParent()))
            if (a->getArmatureName() == name) found.push_back(a);
        return found;
    }
    static int visibleCount(const std::vector<eng::Armature*>& nodes) {
        int n = 0;
        // A bool adds 0 or 1, so the sum is the number of visible nodes.
        for (eng::Armature* a : nodes) n += a->isVisible();
        return n;
    }
    // The game scene showing the result of a run of `score`.
    KRResultUI* enterResult(int score) {
        // Runs the real path through the scene instead of building the screen alone, so the
        // hand-over has a scene to act on. The two flags must be set before start(), and the score
        // after start() but before gameOver(), which brings up the result.
        scene = enterGameScene();
        scene->home();
        TovaGlobal::setIsnotFirstTimePlay();  // no guide over the screen
        TovaGlobal::setGiftHavePop(true);     // and no gift panel
        scene->start();
        KRGlobal::setGameScore(score);
        scene->gameOver();
        harness.step();
        answerSubmit(false, "", 0);  // the wait indicator blocks touches until the answer
        auto screens = childrenOf<KRResultUI>(scene);
        // ASSERT_ macros return void and can't be used in a function with a result. The count is
        // therefore only an EXPECT_, and callers must check the returned pointer for null before
        // using it.
        EXPECT_EQ(screens.size(), 1u);
        return screens.empty() ? nullptr : screens[0];
    }
    // Set by enterResult() only. It stays null in tests that build the screen with result().
    KRGameScene* scene = nullptr;
};

// One count to follow: the final score, how long the count lasts and the first text that differs
// from "0".
struct CountCase {
    int score;
    float seconds;
    std::string firstStep;
};

TEST_F(ResultScreenTest, TheScoreCountsUpInItsTimeWithTheLoopingSound) {
    // The step is score / min(score, 120): 30 / 30 and 90 / 90 give 1, while 300 / 120 is 2.5 and
    // shows as "2". The times fit 60 steps a second: 30 steps take 0.5 s, 90 take 1.5 s, and from
    // 120 points on the count stays at 2 s.
    for (const CountCase& c : {CountCase{30, 0.5f, "1"}, CountCase{90, 1.5f, "1"}, CountCase{300, 2.0f, "2"}}) {
        SCOPED_TRACE(c.score);
        // The recorder keeps calls from earlier passes. Without the clear, the checks for exactly
        // one start and one stop would fail from the second case on.
        harness.audio().clear();
        KRResultUI* screen = result(c.score);
        ASSERT_EQ(scoreSounds(eng::AudioCall::Kind::PlayEffect).size(), 1u);
        const eng::AudioCall loop = scoreSounds(eng::AudioCall::Kind::PlayEffect)[0];
        EXPECT_TRUE(loop.loop);
        // Waits for the first change of the text, so the times below run from the start of the
        // count and not from the creation of the screen.
        ASSERT_TRUE(harness.stepUntil([&] { return scoreText(screen) != "0"; }, 10));
        EXPECT_EQ(scoreText(screen), c.firstStep) << "the step is the score over min(score, 120)";
        // Stops 0.1 s short of the end, where the score must still be incomplete and the loop
        // still playing. For 30 points that is 0.4 s, and the next 0.1 s completes the count.
        harness.stepSeconds(c.seconds - 0.1);
        EXPECT_NE(scoreText(screen), std::to_string(c.score));
        EXPECT_TRUE(scoreSounds(eng::AudioCall::Kind::StopEffect).empty());
        harness.stepSeconds(0.1);
        EXPECT_EQ(scoreText(screen), std::to_string(c.score));
        ASSERT_EQ(scoreSounds(eng::AudioCall::Kind::StopEffect).size(), 1u);
        // The stop must carry the id of the loop that was started, as a stop with another id would
        // leave the loop playing.
        EXPECT_EQ(scoreSounds(eng::AudioCall::Kind::StopEffect)[0].id, loop.id);
        // -1 marks that no score sound is playing.
        EXPECT_EQ(screen->getScoreSoundId(), -1);
        screen->removeFromParent();
        harness.step();
    }
}

// A run of 0 over a best of 0 only equals the best, so this also fixes that a tie with an empty
// record shows the aura and the plain headline, with no fireworks created.
TEST_F(ResultScreenTest, AScoreOfNothingShowsAtOnceWithoutSoundAndIsNoRecord) {
    KRResultUI* screen = result(0, 0);
    EXPECT_EQ(scoreText(screen), "0");
    EXPECT_TRUE(scoreSounds(eng::AudioCall::Kind::PlayEffect).empty());
    EXPECT_EQ(screen->getArmatureByKey("record")->getAnimation()->getCurrentMovementID(), "AE_aura");
    EXPECT_FALSE(screen->getSpriteByKey("newRecordLogo")->isVisible());
    EXPECT_TRUE(screen->getSpriteByKey("overLogo")->isVisible());
    EXPECT_TRUE(effects(screen, "AE_Fireworks").empty());
}

TEST_F(ResultScreenTest, ANewBestShowsTheCrownAndFireworksOnceTheCountEnds) {
    KRResultUI* screen = result(120, 100);
    // The new best is stored and shown before the count has moved. Only the headline and the
    // effects wait for its end.
    EXPECT_EQ(screen->getLabelByKey("bestScore")->getString(), "120") << "from the start";
    EXPECT_EQ(KRGlobal::getUserBestScore(), 120);
    EXPECT_EQ(screen->getArmatureByKey("record")->getAnimation()->getCurrentMovementID(), "AE_crown");
    for (const char* key : {"logoBg", "overLogo", "newRecordLogo"})
        EXPECT_FALSE(screen->getSpriteByKey(key)->isVisible()) << key;

    // The effects already exist but are hidden. Both lists are taken once, and the checks below
    // watch the same nodes become visible.
    const auto fireworks = effects(screen, "AE_Fireworks");
    const auto banner = effects(screen, "AE_NewRecord");
    ASSERT_EQ(fireworks.size(), 4u);
    ASSERT_EQ(banner.size(), 1u);
    const eng::Sprite* headline = screen->getSpriteByKey("newRecordLogo");
    // Checks the outermost places of the row, the first firework 250 to the left of the headline
    // and the last 200 to its right. The z-order one above the headline draws them over it.
    EXPECT_EQ(fireworks[0]->getPosition(), headline->getPosition() + eng::Vec2(-250, 30));
    EXPECT_EQ(fireworks[3]->getPosition(), headline->getPosition() + eng::Vec2(200, 10));
    EXPECT_EQ(fireworks[0]->getLocalZOrder(), headline->getLocalZOrder() + 1);
    EXPECT_EQ(banner[0]->getPosition(), headline->getPosition());

    // The screen entered one frame ago; 120 points count for 2 s.
    harness.stepSeconds(1.9);
    EXPECT_EQ(visibleCount(fireworks) + visibleCount(banner), 0);
    harness.stepSeconds(0.15);  // 2.05 s
    EXPECT_EQ(visibleCount(fireworks), 1);
    EXPECT_EQ(visibleCount(banner), 1);
    EXPECT_EQ(banner[0]->getAnimation()->getCurrentMovementID(), "Animation1");
    // After the first firework the others follow 0.2 s apart: two are visible at 2.25 s, three at
    // 2.45 s and all four at 2.65 s.
    for (int shown = 2; shown <= 4; ++shown) {
        harness.stepSeconds(0.2);
        EXPECT_EQ(visibleCount(fireworks), shown);
    }
}

// With 40 against 100 there is nothing to reveal later, so the usual headline and its background
// are visible from the start, unlike with a record, where they begin hidden.
TEST_F(ResultScreenTest, AScoreBelowTheBestKeepsTheHeadlineAndTheAura) {
    KRResultUI* screen = result(40, 100);
    EXPECT_EQ(screen->getLabelByKey("bestScore")->getString(), "100");
    EXPECT_EQ(screen->getArmatureByKey("record")->getAnimation()->getCurrentMovementID(), "AE_aura");
    EXPECT_TRUE(screen->getSpriteByKey("overLogo")->isVisible());
    EXPECT_TRUE(screen->getSpriteByKey("logoBg")->isVisible());
    EXPECT_FALSE(screen->getSpriteByKey("newRecordLogo")->isVisible());
    EXPECT_EQ(KRGlobal::getUserBestScore(), 100);
}

TEST_F(ResultScreenTest, AScreenThatGoesDuringTheCountStopsItsSound) {
    KRResultUI* screen = result(300);
    // at() throws if no sound was started, so the test fails here instead of reading past the end
    // of an empty list.
    const unsigned id = scoreSounds(eng::AudioCall::Kind::PlayEffect).at(0).id;
    // 300 points count for 2 s, so after 0.3 s the loop is still playing and its normal stop at
    // the end of the count is far off. The one StopEffect below can only come from the removal.
    harness.stepSeconds(0.3);
    screen->removeFromParent();
    harness.step();
    ASSERT_EQ(scoreSounds(eng::AudioCall::Kind::StopEffect).size(), 1u);
    EXPECT_EQ(scoreSounds(eng::AudioCall::Kind::StopEffect)[0].id, id);
}

TEST_F(ResultScreenTest, TheHeroIsTheCurrentRoleAndFollowsTheRoleList) {
    TovaRole::saveCurIndex(15);
    KRResultUI* screen = result(10);
    eng::Armature* hero = screen->getArmatureByKey("hero");
    // The layout's own "hero" node serves as a place marker. It stays hidden, and the armature of
    // the current role stands at its position.
    EXPECT_FALSE(hero->isVisible());
    ASSERT_NE(screen->getRoleArmature(), nullptr);
    EXPECT_EQ(screen->getRoleArmature()->getArmatureName(), "AE_Role15");
    EXPECT_EQ(screen->getRoleArmature()->getPosition(), hero->getPosition());

    screen->clickRoleBtn();
    auto lists = childrenOf<KRSelectRolePanel>(screen);
    ASSERT_EQ(lists.size(), 1u);
    TovaRole::saveCurIndex(20);
    // Saving the index alone is not what the test relies on. The message from the list makes the
    // screen read the current role again and swap the armature.
    screen->receiveMsgFromChild(lists[0], 0);
    EXPECT_EQ(screen->getRoleArmature()->getArmatureName(), "AE_Role20");
    // Two armatures mean that the one for role 15 was removed when role 20 came in. Three would
    // mean that the roles pile up on each other.
    EXPECT_EQ(childrenOf<eng::Armature>(hero->getParent()).size(), 2u) << "the hero and one role";
}

TEST_F(ResultScreenTest, TheRoleListStartsTheMusicOnlyTheFirstTime) {
    KRResultUI* screen = result(10);
    // Music may already have been started while the screen was set up, so the click is measured
    // against this count and not against zero.
    const size_t before = harness.audio().callsOf(eng::AudioCall::Kind::PlayMusic).size();
    EXPECT_TRUE(screen->isMusicPending());
    screen->clickRoleBtn();
    EXPECT_FALSE(screen->isMusicPending());
    EXPECT_EQ(harness.audio().callsOf(eng::AudioCall::Kind::PlayMusic).size(), before + 1);
}

// The nodes are hidden but still exist, so the getters return them. The layout test further down
// depends on this when it measures the hidden "paper".
TEST_F(ResultScreenTest, UnusedNodesAndTheTaskCardsPlaceAreHidden) {
    KRResultUI* screen = result(10);
    for (const char* key : {"adBtn", "moreGameBtn", "otherGameBtn", "tipsBtn"})
        EXPECT_FALSE(screen->getBtnByKey(key)->isVisible()) << key;
    for (const char* key : {"adGold", "adTips", "moreGameBG", "tipsContent", "tipsBtnbg", "tipsBtnContent", "paper"})
        EXPECT_FALSE(screen->getSpriteByKey(key)->isVisible()) << key;
    EXPECT_FALSE(screen->getLabelByKey("adNum")->isVisible());
    EXPECT_FALSE(screen->getArmatureByKey("adArmature")->isVisible());
}

TEST_F(ResultScreenTest, ThePanelsComeInAndTheLeftGroupSlides) {
    // Created without being shown, because the starting places can only be read before the entry
    // moves begin. show() then sets them off.
    KRResultUI* screen = KRResultUI::create();
    EXPECT_EQ(screen->getLayerByKey("newLayer")->getPosition(), eng::Vec2(0, 601));
    EXPECT_EQ(screen->getLayerByKey("giftLayer")->getPosition(), eng::Vec2(180, 0));
    EXPECT_EQ(screen->getLayerByKey("layerLeft")->getPosition(), eng::Vec2(-400, 0));
    show(screen);
    harness.stepSeconds(0.75);
    const eng::Vec2 panel = screen->getLayerByKey("newLayer")->getPosition();
    EXPECT_NEAR(panel.x, 0.f, 1e-3);
    // The panel starts at 601 and drops by 600, which leaves it at 1 and not at 0. The width tests
    // allow for the same extra point.
    EXPECT_NEAR(panel.y, 1.f, 1e-3) << "it ends one point above its place";
    EXPECT_NEAR(screen->getLayerByKey("giftLayer")->getPositionX(), 0.f, 1e-3);
    EXPECT_NEAR(screen->getLayerByKey("layerLeft")->getPositionX(), 0.f, 1e-3);
}

TEST_F(ResultScreenTest, TheVideoOfTheTaskCardPlaysWhenReadyOtherwiseAMessageBoxExplains) {
    // Must exist before the click, so that it catches the box the click brings up.
    mrtest::MessageBoxRecorder boxes;
    KRResultUI* screen = result(10);
    screen->clickADBtn();
    EXPECT_EQ(calls("ADSVunglePlayVedio"), 0);
    EXPECT_EQ(calls("showMsgToast"), 0);
    TovaLanguage* texts = TovaLanguage::getInstance();
    using Box = mrtest::MessageBoxRecorder::Box;
    EXPECT_EQ(boxes.shown(), (std::vector<Box>{{texts->getStrByKey("videoTitle"), texts->getStrByKey("videoContent")}}));

    fake().setBool("ADSIsVunleVedioReady", true);
    screen->clickADBtn();
    EXPECT_EQ(calls("ADSVunglePlayVedio"), 1);
    // Still the one box from the first click, so a ready video plays without a message as well.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// ---- Hand-over ----

TEST_F(ResultScreenTest, PlayAgainInRandomModeWithOnlyTheCurrentRoleKeepsIt) {
    TovaGlobal::setRandomRole(true);
    TovaRole::saveCurIndex(12);
    // Taken by reference, as the change has to reach the shared role list and not a copy.
    // Afterwards role 12 is the only owned one, so the random choice has no other candidate and
    // must keep it.
    for (RoleInfo& role : TovaRole::getRoles()) role.owned = role.id == 12;
    KRResultUI* screen = enterResult(5);
    ASSERT_NE(screen, nullptr);
    screen->clickRestartBtn();
    EXPECT_EQ(TovaRole::getCurIndex(), 12);
}

TEST_F(ResultScreenTest, PlayAgainInRandomModePicksAnotherOwnedRoleUnlessOneWasChosen) {
    TovaGlobal::setRandomRole(true);
    TovaRole::saveCurIndex(12);
    KRResultUI* screen = result(5);
    // Stands for a choice made in the role list. The restart uses the mark up, which is why the
    // second restart below is free to pick at random again.
    TovaRole::setIsNewSelect(true);
    screen->clickRestartBtn();
    EXPECT_EQ(TovaRole::getCurIndex(), 12) << "a role just chosen stays";
    EXPECT_FALSE(TovaRole::isNewSelect());

    KRResultUI* next = result(5);
    next->clickRestartBtn();
    EXPECT_NE(TovaRole::getCurIndex(), 12);
    EXPECT_TRUE(TovaRole::getRoleInfo(TovaRole::getCurIndex())->owned);
}

TEST_F(ResultScreenTest, PlayAgainSlidesOutThenTheSceneRestartsOnce) {
    KRResultUI* screen = enterResult(5);
    ASSERT_NE(screen, nullptr);
    // The hand-over takes the screen out of the scene. This reference keeps the object alive, so
    // that its state can still be read afterwards.
    eng::RefPtr<KRResultUI> keep(screen);
    // The entry moves take 0.75 s. The buttons are tapped only once they stand in their places.
    harness.stepSeconds(0.8);
    TovaSound::playMusic(MUSIC_MAIN);
    // The music gives the hand-over something to stop, and clearing the record afterwards leaves
    // only the calls caused by the taps.
    harness.audio().clear();
    // Four requests in a row, two taps, a challenge event and home, must lead to one hand-over.
    // The first wins, so the scene restarts and no menu appears.
    tapNode(screen->getBtnByKey("restartBtn"));
    tapNode(screen->getBtnByKey("restartBtn"));
    TovaGlobal::dispatchChallengeEvent();
    screen->clickHomeBtn();
    EXPECT_EQ(harness.audio().callsOf(eng::AudioCall::Kind::StopMusic).size(), 1u);
    EXPECT_TRUE(screen->isListening()) << "listeners go with the hand-over";
    // At 0.3 s the screen is still sliding out and no new run exists. At 0.45 s in total the
    // hand-over has taken place.
    harness.stepSeconds(0.3);
    EXPECT_EQ(scene->getGameLayer(), nullptr);
    harness.stepSeconds(0.15);
    EXPECT_FALSE(screen->isListening());
    ASSERT_NE(scene->getGameLayer(), nullptr);
    EXPECT_EQ(childrenOf<KRGameUI>(scene).size(), 1u);
    EXPECT_EQ(childrenOf<KRGameLayer>(scene).size(), 1u);
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    // The screen leaves the scene a frame after the hand-over, not within it.
    harness.step();
    EXPECT_EQ(screen->getParent(), nullptr);
}

TEST_F(ResultScreenTest, HomeSlidesOutThenTheMenuStandsOverAFreshRun) {
    KRResultUI* screen = enterResult(5);
    ASSERT_NE(screen, nullptr);
    eng::RefPtr<KRResultUI> keep(screen);
    harness.stepSeconds(0.8);
    tapNode(screen->getBtnByKey("homeBtn"));
    harness.stepSeconds(0.45);
    EXPECT_NE(dynamic_cast<KRMainUI*>(scene->getMainMenu()), nullptr);
    // The menu has a run behind it but no HUD: the game layer exists while the game UI is absent.
    EXPECT_NE(scene->getGameLayer(), nullptr);
    EXPECT_EQ(scene->getGameUI(), nullptr);
    harness.step();
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(calls("PXAsyncGetChallengeRecord"), 0);
}

TEST_F(ResultScreenTest, AChallengePushClosesTheScreenAtOnceAndOpensTheMenuOnTheChallenge) {
    KRResultUI* screen = enterResult(5);
    ASSERT_NE(screen, nullptr);
    eng::RefPtr<KRResultUI> keep(screen);
    // Plays the part of the platform delivering a push. Unlike the buttons, it hands over within
    // one frame, without the slide, and the id "42" must reach the request for the challenge
    // record.
    java().PXEventReceivePush("challenge", "42");
    harness.step();
    EXPECT_FALSE(screen->isListening());
    EXPECT_NE(dynamic_cast<KRMainUI*>(scene->getMainMenu()), nullptr);
    ASSERT_EQ(calls("PXAsyncGetChallengeRecord"), 1);
    EXPECT_EQ(fake().callsTo("PXAsyncGetChallengeRecord")[0].args[1], "42");
    harness.step();
    EXPECT_EQ(screen->getParent(), nullptr);
}

TEST_F(ResultScreenTest, APushDuringTheHandOverLeavesOneMenuAndOneRun) {
    // Runs the same push against both buttons. Home must end with one menu and no HUD, restart
    // with one HUD and no menu, so the sum of the two is 1 in either case.
    for (const char* next : {"homeBtn", "restartBtn"}) {
        SCOPED_TRACE(next);
        KRResultUI* screen = enterResult(5);
        ASSERT_NE(screen, nullptr);
        eng::RefPtr<KRResultUI> keep(screen);
        harness.stepSeconds(0.8);
        tapNode(screen->getBtnByKey(next));
        java().PXEventReceivePush("top", "");
        // Longer than the 0.45 s slide, so both the hand-over and a late effect of the push would
        // have shown by now.
        harness.stepSeconds(0.6);
        EXPECT_LE(childrenOf<KRMainUI>(scene).size(), 1u);
        EXPECT_EQ(childrenOf<KRGameLayer>(scene).size(), 1u);
        EXPECT_EQ(childrenOf<KRMainUI>(scene).size() + childrenOf<KRGameUI>(scene).size(), 1u)
            << "the menu or the HUD of the chosen hand-over, nothing more";
        EXPECT_EQ(screen->getParent(), nullptr);
        EXPECT_EQ(calls("PXAsyncTakeAwardsAndGetRankingList"), 0) << "the push's rank list is not opened";
        scene->removeAllChildren();
        harness.step();
    }
}

// ---- Screen widths ----

struct WidthCase {
    float framePixelsWide;  // at 640 pixels high: the visible width in points
    bool buttonsRaised;
    bool compact;
};

class ResultWidthTest : public ResultScreenTest, public ::testing::WithParamInterface<WidthCase> {
protected:
    // Static, because it runs before the fixture's bases exist. With a frame 640 pixels high, one
    // pixel is one point, so the width given here is the width the layout sees.
    static mrtest::Harness::Options optionsFor(const WidthCase& c) {
        mrtest::Harness::Options options;
        options.frameSize = eng::Size(c.framePixelsWide, 640);
        return options;
    }
    // GetParam() can be used this early because googletest sets the parameter before it constructs
    // the fixture.
    ResultWidthTest() : ResultScreenTest(optionsFor(GetParam())) {}
};

TEST_P(ResultWidthTest, AdaptsToTheScreenWidth) {
    const WidthCase c = GetParam();
    KRResultUI* screen = result(10);
    const float W = screen->getWinSize().width;
    ASSERT_FLOAT_EQ(W, c.framePixelsWide);
    const float raise = c.buttonsRaised ? 150.f : 0.f;
    EXPECT_FLOAT_EQ(screen->getBtnByKey("homeBtn")->getPositionY(), 80.f + raise);
    EXPECT_FLOAT_EQ(screen->getBtnByKey("restartBtn")->getPositionY(), 80.f + raise);
    const float scale = c.compact ? 0.86f : 1.f;
    for (const char* key : {"showGold", "showPX", "PXBtn", "rankBtn", "challengeBtn", "giftBtn"})
        EXPECT_FLOAT_EQ(screen->getBtnByKey(key)->getScale(), scale) << key;
    EXPECT_FLOAT_EQ(screen->getLabelByKey("PX")->getScale(), scale);
    const float countdownScale = 0.8f;  // the layout's size of the gift countdown
    for (const char* key : {"giftTime0", "giftTime2"})
        EXPECT_FLOAT_EQ(screen->getLabelByKey(key)->getScale(), countdownScale * scale) << key;
    EXPECT_FLOAT_EQ(screen->getSpriteByKey("giftBg")->getScale(), scale);
    // Nodes on the right keep their distance from the right edge of a layout 1136 wide. At 960 the
    // shift is -176 and the gift button stands at 774. At 853 it is -283, and with the compact 20
    // the button stands at 687.
    const float right = W - 1136.f;
    EXPECT_FLOAT_EQ(screen->getBtnByKey("giftBtn")->getPositionX(), 950.f + right + (c.compact ? 20.f : 0.f));
    EXPECT_EQ(screen->getSpriteByKey("giftBg")->getPosition(),
              eng::Vec2(1010.f + right, 230.f) + (c.compact ? eng::Vec2(20, 10) : eng::Vec2()));
    EXPECT_FLOAT_EQ(screen->getSpriteByKey("rankBack")->getPositionX(), 1098.f + right - (c.compact ? 10.f : 0.f));
    eng::Node* panel = screen->getLayerByKey("newLayer");
    harness.stepSeconds(0.75);  // the drop ends one point above its place
    if (c.compact) {
        EXPECT_FLOAT_EQ(panel->getScale(), 0.8f);
        // Scaled to 0.8, the panel leaves a fifth of the screen free, half of it on each side,
        // hence 0.1 of the width: 85.3 at 853. Vertically it is 50 + 64 and the extra point, 115.
        EXPECT_NEAR(panel->getPositionX(), 0.1f * W, 1e-3);
        EXPECT_NEAR(panel->getPositionY(), 50.f + 0.1f * 640.f + 1.f, 1e-3);
    } else {
        EXPECT_FLOAT_EQ(panel->getScale(), 1.f);
        EXPECT_NEAR(panel->getPositionY(), 1.f, 1e-3);
    }
}

// Where a node stands on the screen.
eng::Rect onScreen(const eng::Node* node) {
    // The bounding box is in the parent's space. Both corners are converted through the parent, so
    // the scale of the layers above, such as the compact panel's 0.8, counts in the size as well.
    // The node must have a parent, and the result is exact only without rotation.
    const eng::Rect box = node->getBoundingBox();
    const eng::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const eng::Vec2 high = node->getParent()->convertToWorldSpace(eng::Vec2(box.maxX(), box.maxY()));
    return eng::Rect(low, eng::Size(high.x - low.x, high.y - low.y));
}

// A suite of its own, so that the layout test can run over another set of widths. Tests belong to
// the fixture name they are written with, so the ones of ResultWidthTest are not repeated here.
class ResultLayoutTest : public ResultWidthTest {};

// Once everything has come in, the score card and the task card stand clear of the counters, the
// role button, the gift corner, the ranking buttons and the bottom buttons, and all is on screen.
TEST_P(ResultLayoutTest, TheCardsStandClearOfTheSideColumnsAndTheButtons) {
    KRResultUI* screen = result(10);
    harness.stepSeconds(1.0);
    const float W = screen->getWinSize().width;
    const eng::Rect panel = onScreen(screen->getSpriteByKey("scorePanel"));
    const eng::Rect heading = onScreen(screen->getSpriteByKey("logoBg"));
    const eng::Rect paper = onScreen(screen->getSpriteByKey("paper"));
    for (const char* key : {"showGold", "showPX", "roleBtn", "roleContent", "homeBtn2", "giftBg", "giftBtn", "rankBtn",
                            "challengeBtn", "homeBtn", "restartBtn"}) {
        const eng::Node* node = screen->getBtnByKey(key);
        // The list mixes buttons and sprites. A key that is not a button is looked up as a sprite,
        // and one that is neither stops the test.
        if (!node) node = screen->getSpriteByKey(key);
        ASSERT_NE(node, nullptr) << key;
        const eng::Rect side = onScreen(node);
        EXPECT_FALSE(panel.intersects(side)) << key;
        EXPECT_FALSE(heading.intersects(side)) << key;
        EXPECT_FALSE(paper.intersects(side)) << key;
        EXPECT_TRUE(side.minX() >= 0 && side.maxX() <= W) << key;
    }
    EXPECT_FALSE(paper.intersects(panel));
}

// Only the width matters to this suite, as its test does not read the two flags.
INSTANTIATE_TEST_SUITE_P(Shapes, ResultLayoutTest,
                         ::testing::Values(WidthCase{853, false, true}, WidthCase{960, true, false},
                                           WidthCase{1136, false, false}, WidthCase{1387, false, false},
                                           WidthCase{1493, false, false}));

INSTANTIATE_TEST_SUITE_P(Widths, ResultWidthTest,
                         ::testing::Values(WidthCase{853, false, true}, WidthCase{900, true, false},
                                           WidthCase{960, true, false}, WidthCase{1000, true, false},
                                           WidthCase{1136, false, false}));

}  // namespace
