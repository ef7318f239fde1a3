// The HUD: touches to jumps, score and gold, the revive offer's answers; the first-run guide.
#include "gameplay/KRGameUI.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/KRADSHelper.h"
#include "events/KRRefValue.h"
#include "app/KRActionPresets.h"
#include "events/KREventNames.h"
#include "engine/director/Director.h"
#include "gameplay/KRGuideTips.h"
#include "offers/KRRevive.h"
#include "tests/game/gameplay/RunTestSupport.h"

namespace {

using runtest::RunTest;

// Drives the HUD of a live run through touches, events and video messages, and reads the outcome
// from the layer, the labels, the log and the counted platform calls. SetUp builds a board of
// sixty plain stones and waits until the character can jump, so a test that needs a death calls
// dieWithOffer for a fresh run with a gap in front of the character. Answers to the offer then
// come as events sent straight to the dispatcher or, in the video tests, through KRADSHelper,
// which can hold a message back. The run, HUD and harness are shared through the fixture, while
// the ad helper is a singleton whose state outlives a test.
class GameUITest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        runtest::preloadRunAtlases();
        runtest::scriptBoard(std::string(60, 'o'));
        startRun();
        stepUntilReady();
    }
    // Touches differ only in x, since the side of the screen picks the jump. The id tells fingers
    // apart, so a second finger in the same frame needs its own.
    void touch(float x, int id = 0) { harness.touchDown(eng::Vec2(x, 300), id); }
    void release(float x, int id = 0) { harness.touchUp(eng::Vec2(x, 300), id); }
    // A new run whose first hop lands in a gap, with the offer made.
    KRRevive* dieWithOffer() {
        // The old layer and HUD go first, so that the new run is the only one answering events.
        // This also lets a test call the helper again and again in a loop.
        layer->removeFromParent();
        hud->removeFromParent();
        // The character starts on slot 1, so in "oox" a small jump lands on slot 2, the gap.
        runtest::scriptBoard("oox" + std::string(57, 'o'));
        startRun();
        stepUntilReady();
        // The play count is set before the fatal jump, so it is already 3 when the run decides
        // about the offer; a declined offer then makes it 4.
        eng::UserDefaults::instance().setIntegerForKey("s_playNum", 3);
        layer->smallJump();
        // Gives the fall time to finish before the dialog is looked up under the HUD. The result
        // is null if no offer came up, so callers check it first.
        harness.stepSeconds(0.8);
        return harness.find<KRRevive>(hud);
    }
    // Goes round the ad helper and the platform layer, so the HUD's listener gets exactly this
    // payload.
    static void send(const char* name, eng::Ref* payload) { KRGameHelper::pushEvent(name, payload); }
};

TEST_F(GameUITest, TouchOnTheLeftHalfHopsAndFromTheMiddleOnJumps) {
    struct Case {
        float x;
        int request;
        const char* picture;
    };
    // The scene is 1136 wide, so the border lies at 568: a touch at 567.5 still asks for a small
    // jump, while 568 itself already asks for a large one.
    const float half = harness.scene()->getContentSize().width / 2.f;
    ASSERT_FLOAT_EQ(half, 568.f);
    for (const Case c : {Case{0.f, KRGameLayer::SmallJumpRequest, "left"},
                         Case{half - 0.5f, KRGameLayer::SmallJumpRequest, "left"},
                         Case{half, KRGameLayer::LargeJumpRequest, "right"},
                         Case{1135.f, KRGameLayer::LargeJumpRequest, "right"}}) {
        SCOPED_TRACE(c.x);
        touch(c.x);
        // Read before any frame is stepped: the touch only stores a request, and the jump starts
        // with the next step.
        EXPECT_EQ(layer->getPendingJump(), c.request);
        EXPECT_NE(hud->getSpriteByKey(c.picture)->getActionByTag(kBtnTouchActionTag), nullptr) << "press shown";
        release(c.x);
        harness.step();
        // The character must have landed before the next case, or its touch would not meet a
        // character ready to jump.
        stepUntilReady();
        harness.stepSeconds(0.3);  // the press animation ends
    }
}

// Both touches arrive before the step that takes the request. The first one wins: the left finger
// moves the character from slot 1 to 2, where the right one's large jump would have led to slot 3.
TEST_F(GameUITest, TwoFingersInOneFrameMakeOneJump) {
    touch(100, 0);
    touch(900, 1);
    harness.step();
    EXPECT_EQ(layer->getScore(), 1);
    EXPECT_EQ(layer->getPlayerIndex(), 2);
}

TEST_F(GameUITest, ShowsTheScoreAndThePursesGold) {
    EXPECT_EQ(hud->getLabelByKey("score")->getString(), "0");
    EXPECT_EQ(hud->getLabelByKey("goldBonus")->getString(), "0");
    // Gold added straight to the purse does not reach the label until flush reads the purse again.
    TovaGlobal::addGold(41);
    hud->flush();
    EXPECT_EQ(hud->getLabelByKey("goldBonus")->getString(), "41");
    // Unlike flush, the HUD's own addGold raises the purse and the shown number together, so both
    // go from 41 to 42.
    hud->addGold(1);
    EXPECT_EQ(hud->getGoldShown(), 42);
    EXPECT_EQ(hud->getLabelByKey("goldBonus")->getString(), "42");
    EXPECT_EQ(TovaGlobal::getGold(), 42);
    hud->updateScore(17);
    EXPECT_EQ(hud->getLabelByKey("score")->getString(), "17");
}

TEST_F(GameUITest, TheGoldCounterStopsAtTheLargestIntAsThePurseDoes) {
    // 2147483647 is the largest 32-bit int. Two more coins are added, and both the purse and the
    // counter must stay there instead of wrapping to a negative number.
    TovaGlobal::addGold(2147483647);
    hud->flush();
    hud->addGold(1);
    hud->addGold(1);
    EXPECT_EQ(TovaGlobal::getGold(), 2147483647);
    EXPECT_EQ(hud->getGoldShown(), 2147483647);
    EXPECT_EQ(hud->getLabelByKey("goldBonus")->getString(), "2147483647");
}

TEST_F(GameUITest, ReviveEventRevivesOnOneAndEndsTheRunOtherwise) {
    KRRevive* dialog = dieWithOffer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), KRGameUI::kReviveZOrder);
    // Clearing the log here proves that the entry checked below comes from this dispatch.
    harness.clearLog();
    TovaGlobal::dispatchReviveEvent(1);
    EXPECT_TRUE(harness.logged("s_reviveEnent"));
    EXPECT_FALSE(layer->isWaitingForReviveAnswer());
    EXPECT_FALSE(layer->isOver());

    // The revived character needs time to be ready again before it can take the same hop.
    harness.stepSeconds(1.0);
    layer->smallJump();  // the gap again; no second offer
    harness.stepSeconds(0.8);
    EXPECT_TRUE(layer->isOver());
}

// A declined offer must also take the HUD's four listeners off the dispatcher. Otherwise a message
// arriving later could still act on a run that is over.
TEST_F(GameUITest, DeclinedOfferEndsTheRunAndTheHudStopsListening) {
    ASSERT_NE(dieWithOffer(), nullptr);
    TovaGlobal::dispatchReviveEvent(0);
    EXPECT_TRUE(layer->isOver());
    EXPECT_EQ(TovaGlobal::getPlayNum(), 4);
    for (const char* name : {TovaGlobal::s_reviveEnent, TovaGlobal::s_openPXEvent, kEventADSBack, kEventLoginStateChanged})
        EXPECT_EQ(eng::Director::instance().eventDispatcher().customListenerCount(name), 0u) << name;
    // Sounds of the death itself are dropped, so the count below covers just the time after the
    // late message.
    harness.audio().clear();
    send(kEventADSBack, KRStringValue::create(kAdsCompletedVungleVideo));  // a late video changes nothing
    harness.stepSeconds(1.0);
    EXPECT_EQ(effectsPlayed("SoundFiles/Eff_Fall.mp3"), 0);
    EXPECT_FALSE(layer->getPlayer()->isReady());
}

// No video was started from the dialog here, so other messages leave the offer open and the layer
// keeps waiting. Each case dies anew, because a completed video uses the offer up.
TEST_F(GameUITest, OnlyACompletedVideoRevives) {
    struct Case {
        const char* message;
        bool revives;
    };
    for (const Case c : {Case{kAdsReadyVungleVideo, false}, Case{kAdsCloseAdmobInterstitial, false},
                         Case{"somethingElse", false}, Case{kAdsCompletedVungleVideo, true},
                         Case{kAdsCompletedAdmobVideo, true}}) {
        SCOPED_TRACE(c.message);
        ASSERT_NE(dieWithOffer(), nullptr);
        send(kEventADSBack, KRStringValue::create(c.message));
        EXPECT_EQ(layer->isWaitingForReviveAnswer(), !c.revives);
    }
}

class ReviveVideoTest : public GameUITest {
protected:
    // A video given up stays given up in the helper until the next one plays.
    void TearDown() override {
        // Playing a video resets the helper's given-up state. Without it the next test's first
        // completion could be swallowed.
        KRADSHelper::GetInstance()->vunglePlayVideo();
        GameUITest::TearDown();
    }
    // Dies, takes the video offer; the dialog closes as the video starts.
    void startVideo() {
        // A failed ASSERT leaves just this function, which gtest requires to return void; the
        // calling test goes on.
        KRRevive* dialog = dieWithOffer();
        ASSERT_NE(dialog, nullptr);
        // Set before the click, because the button's handler asks the platform whether a video is
        // ready.
        PlatformFake::instance().setBool("ADSIsVunleVedioReady", true);
        // The call count adds up over a test, and one test starts four videos, so the check is for
        // one more call than before.
        const int played = calls("ADSVunglePlayVedio");
        dialog->clickBtnEnd(dialog->getBtnByKey("adBtn4"));
        ASSERT_EQ(calls("ADSVunglePlayVedio"), played + 1);
        ASSERT_TRUE(hud->isAwaitingReviveVideo());
    }
    // Messages enter through the helper as the platform would send them, so its filter for
    // abandoned videos takes part.
    void videoSays(const char* message) {
        KRADSHelper::GetInstance()->adsEventBack(message);
        harness.step();
    }
};

// Once the HUD awaits a video, a close or failure message counts as a refusal and ends the run at
// once, for either ad provider.
TEST_F(ReviveVideoTest, AVideoClosedEarlyOrFailingEndsTheRun) {
    for (const char* message : {kAdsCloseVungleVideo, kAdsFailedVungleVideo, kAdsCloseAdmobVideo, kAdsFailedAdmobVideo}) {
        SCOPED_TRACE(message);
        startVideo();
        videoSays(message);
        EXPECT_TRUE(layer->isOver());
        EXPECT_FALSE(hud->isAwaitingReviveVideo());
        EXPECT_TRUE(harness.loggedContaining("revive video: " + std::string(message) + ", the run ends"));
    }
}

TEST_F(ReviveVideoTest, NoEndWithinAMinuteOfForegroundTimeEndsTheRun) {
    startVideo();
    // Stopped animation stands for the game being in the background. The 300 seconds stepped
    // meanwhile must not use up any of the allowance.
    eng::Director::instance().stopAnimation();  // the video plays in front of the game
    harness.stepSeconds(300);
    eng::Director::instance().startAnimation();
    harness.stepSeconds(KRGameUI::kReviveVideoSeconds - 1);
    EXPECT_FALSE(layer->isOver()) << "time in the background does not count";
    // One second of the allowance was left, so 1.5 more passes the limit by half a second.
    harness.stepSeconds(1.5);
    EXPECT_TRUE(layer->isOver());
    EXPECT_TRUE(harness.logged("revive video: no end in time, the run ends"));
}

TEST_F(ReviveVideoTest, ALateCompletionIsIgnoredAndLogged) {
    startVideo();
    // One second past the limit the HUD has given the video up and the helper has been told to
    // expect a stale ending.
    harness.stepSeconds(KRGameUI::kReviveVideoSeconds + 1);
    ASSERT_TRUE(layer->isOver());
    int heard = 0;
    // Added after the run ended, when the HUD no longer listens, so heard counts what the helper
    // lets through.
    eng::Director::instance().eventDispatcher().addCustomEventListener(kEventADSBack, [&](eng::EventCustom*) { ++heard; });
    videoSays(kAdsCompletedVungleVideo);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(harness.logged("KRADSHelper: CompletedVungleVedio of a video no longer awaited, ignored"));
    videoSays(kAdsCompletedVungleVideo);  // only that video's end is swallowed
    EXPECT_EQ(heard, 1);
    // The listener holds a reference to the local counter and must be gone before the test
    // returns.
    eng::Director::instance().eventDispatcher().removeCustomEventListeners(kEventADSBack);
}

TEST_F(ReviveVideoTest, ACompletionInTimeRevivesAndStopsTheWait) {
    startVideo();
    harness.stepSeconds(30);
    videoSays(kAdsCompletedVungleVideo);
    EXPECT_FALSE(layer->isWaitingForReviveAnswer());
    EXPECT_FALSE(hud->isAwaitingReviveVideo());
    // Together with the 30 seconds above this goes well past the limit, so a timer left running
    // would end the revived run here.
    harness.stepSeconds(KRGameUI::kReviveVideoSeconds);
    EXPECT_FALSE(layer->isOver());
    EXPECT_FALSE(harness.loggedContaining("revive video:"));
}

// Zero opens nothing and 1 opens the login page. The other values tried, 2 and 7, both lead to
// registration, hence two calls at the end.
TEST_F(GameUITest, OpenPXEventShowsTheLoginOrTheRegistrationPage) {
    TovaGlobal::dispatchOpenPXEvent(0);
    EXPECT_EQ(calls("PXShowLoginLayer") + calls("PXShowRegisterLayer"), 0);
    TovaGlobal::dispatchOpenPXEvent(1);
    EXPECT_EQ(calls("PXShowLoginLayer"), 1);
    TovaGlobal::dispatchOpenPXEvent(2);
    TovaGlobal::dispatchOpenPXEvent(7);
    EXPECT_EQ(calls("PXShowRegisterLayer"), 2);
}

TEST_F(GameUITest, LoginStateChangeHidesTheUserCentreAndRefreshesTheOffersBalance) {
    KRRevive* dialog = dieWithOffer();
    ASSERT_NE(dialog, nullptr);
    // The credit changes after the dialog was built, so its label shows 0 until a login event
    // makes it read the balance again. State 2 does not do that, state 1 does.
    PlatformFake::instance().setInt("PXGetCurrentCredit", 35);
    send(kEventLoginStateChanged, KRIntValue::create(2));
    EXPECT_EQ(calls("PXHideUserCenter"), 0);
    EXPECT_EQ(dialog->getLabelByKey("PX")->getString(), "0");
    send(kEventLoginStateChanged, KRIntValue::create(1));
    EXPECT_EQ(calls("PXHideUserCenter"), 1);
    EXPECT_EQ(dialog->getLabelByKey("PX")->getString(), "35");
}

class GuideTipsTest : public GameUITest {};

// The same tap is made twice, once under the guide and once after it closed. The second one
// scoring proves that it was the guide that stopped the first.
TEST_F(GuideTipsTest, SwallowsTapsUntilOkClosesIt) {
    KRGuideTips* guide = KRGuideTips::create();
    harness.scene()->addChild(guide, 9999);
    EXPECT_EQ(guide->getSwallow(), SwallowAll);
    harness.tap(eng::Vec2(100, 500));
    harness.step();
    EXPECT_EQ(layer->getPendingJump(), KRGameLayer::NoJumpRequest);
    EXPECT_EQ(layer->getScore(), 0);

    eng::Sprite* ok = guide->getBtnByKey("ok");
    ASSERT_NE(ok, nullptr);
    // The button's position is relative to its parent, while taps are given in world coordinates.
    const eng::Vec2 at = ok->getParent()->convertToWorldSpace(ok->getPosition());
    harness.tap(at);
    EXPECT_NE(guide->getParent(), nullptr) << "closes on the next action step";
    EXPECT_EQ(layer->getScore(), 0) << "the ok tap is no jump";
    harness.step();
    EXPECT_EQ(harness.find<KRGuideTips>(), nullptr);

    harness.tap(eng::Vec2(100, 500));
    harness.step();
    EXPECT_EQ(layer->getScore(), 1);
}

}  // namespace
