// The main menu: figures and markers, the role bubble, the entrance and the narrow layout, the
// platform's events, push notices and the hand-over to a run.
#include "screens/KRMainUI.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "events/KRRefValue.h"
#include "app/KRActionPresets.h"
#include "events/KREventNames.h"
#include "app/KRGameHelper.h"
#include "gameplay/KRGameUI.h"
#include "offers/KRPXLoginOrSignin.h"
#include "roles/KRSelectRolePanel.h"
#include "screens/KRSocialEntries.h"
#include "tests/game/screens/MenuTestSupport.h"
#include "ui/KRWaitLayer.h"

namespace {

using menutest::MenuTest;

// Exercises the main menu in two settings. menu() puts it alone into the harness's scene, which is
// enough for figures, markers and platform events; enterMenu() goes through the game scene's
// prompt and sets `scene`, which the hand-over and push tests need. Platform events enter through
// java() and are followed by a step before their effect is checked. A second fixture runs the same
// screen at a narrow frame size.
class MainMenuTest : public MenuTest {
protected:
    KRMainUI* menu() { return show(KRMainUI::create()); }
    std::string text(TovaEditorBaseLayer* screen, const char* key) { return screen->getLabelByKey(key)->getString(); }

    // The game scene past its tap-to-continue prompt, with the main menu up.
    KRMainUI* enterMenu() {
        scene = enterGameScene();
        // The prompt ignores taps in its first second, so the tap has to wait for longer than
        // that.
        harness.stepSeconds(1.1);
        harness.tap(eng::Vec2(500, 300));
        harness.step();
        auto* shown = dynamic_cast<KRMainUI*>(scene->getMainMenu());
        EXPECT_NE(shown, nullptr);
        return shown;
    }
    int changeRoleEvents = 0;
    KRGameScene* scene = nullptr;

    void SetUp() override {
        // Registered before a menu is built, so that a role granted while the menu is being set up
        // is counted as well.
        eng::Director::instance().eventDispatcher().addCustomEventListener(
            TovaGlobal::s_changeRoleEvent, [this](eng::EventCustom*) { ++changeRoleEvents; });
    }
};

TEST_F(MainMenuTest, CreditsAreShownUpTo9999) {
    KRMainUI* screen = menu();
    // 10000 and 12345 are cut to 9999, 9999 is the largest balance shown as it is, and 42 shows
    // that smaller ones pass unchanged.
    for (const auto& [credit, shown] : {std::pair{10000, "9999"}, {12345, "9999"}, {9999, "9999"}, {42, "42"}}) {
        java().PXEventCreditChanged(credit);
        harness.step();
        EXPECT_EQ(text(screen, "PX"), shown) << credit;
    }
    EXPECT_TRUE(harness.logged("receive even CreditChange: px 10000"));
    // A change to 0 asks the platform for the balance.
    fake().setInt("PXGetCurrentCredit", 10000);
    // The result 9999 shows two things: the 0 was not displayed, and the fetched 10000 goes
    // through the same limit as a balance that arrives by event.
    screen->refreshPX(0);
    EXPECT_EQ(text(screen, "PX"), "9999");
}

TEST_F(MainMenuTest, FiguresShowGoldAndTheBestScore) {
    TovaGlobal::addGold(321);
    // The score is first set as the current one and then saved; the menu is built afterwards and
    // shows it as the best score.
    KRGlobal::setGameScore(87);
    KRGlobal::saveUserScore();
    KRMainUI* screen = menu();
    EXPECT_EQ(text(screen, "gold"), "321");
    EXPECT_EQ(text(screen, "bestScore"), "87");
}

TEST_F(MainMenuTest, AGuestGetsNoChallengeMarkerNoLoginRoleAndTheLoginPrompt) {
    KRMainUI* screen = menu();
    EXPECT_FALSE(screen->getSpriteByKey("challengeBack")->isVisible());
    // For a guest the brief is not even requested, so no late answer could turn the marker on.
    EXPECT_EQ(calls("PXAsyncRefreshUserBrief"), 0);
    EXPECT_FALSE(TovaRole::getRoleInfo(5)->owned);
    EXPECT_EQ(changeRoleEvents, 0);

    tapNode(screen->getBtnByKey("challengeBtn"));
    auto prompts = childrenOf<KRPXLoginOrSignin>(screen);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0]->getType(), PXLoginToChallenge);
    EXPECT_EQ(prompts[0]->getLocalZOrder(), KRMainUI::kDialogZOrder);
}

TEST_F(MainMenuTest, SignedInTheFirstRefreshGrantsTheLoginRoleAndTheBriefSetsTheMarker) {
    // Set before the menu is built, because its first refresh already looks at the account state.
    fake().setBool("PXIsAccountLoggin", true);
    KRMainUI* screen = menu();
    EXPECT_TRUE(TovaRole::getRoleInfo(5)->owned);
    // The login role is not just granted but also becomes the selected one.
    EXPECT_EQ(TovaRole::getCurIndex(), 5);
    // A lower bound only: the test requires that the change is announced, not how many times.
    EXPECT_GE(changeRoleEvents, 1);
    ASSERT_EQ(calls("PXAsyncRefreshUserBrief"), 1);
    EXPECT_FALSE(screen->getSpriteByKey("challengeBack")->isVisible());
    // An answer is matched to its request by id, hence lastId().
    java().PXAsyncRefreshUserBriefCallback(lastId("PXAsyncRefreshUserBrief"), true, R"({"hasChallengeMSG":true})");
    harness.step();
    EXPECT_TRUE(screen->getSpriteByKey("challengeBack")->isVisible());

    // A failed brief leaves the marker as it was; a successful one that cannot be read says no message.
    screen->refreshAboutChallenge();
    // The failed answer carries a false on purpose: had its content been read, the marker would
    // have gone out.
    java().PXAsyncRefreshUserBriefCallback(lastId("PXAsyncRefreshUserBrief"), false, R"({"hasChallengeMSG":false})");
    harness.step();
    EXPECT_TRUE(screen->getSpriteByKey("challengeBack")->isVisible());
    screen->refreshAboutChallenge();
    java().PXAsyncRefreshUserBriefCallback(lastId("PXAsyncRefreshUserBrief"), true, "{oops");
    harness.step();
    EXPECT_FALSE(screen->getSpriteByKey("challengeBack")->isVisible());
}

TEST_F(MainMenuTest, RankMarkersFollowThePlatform) {
    fake().setBool("PXIsRankingOpened", true);
    fake().setBool("PXHasUnclaimeRankingReward", true);
    KRMainUI* screen = menu();
    EXPECT_TRUE(screen->getBtnByKey("rankBtn")->isVisible());
    EXPECT_TRUE(screen->getSpriteByKey("rankBack")->isVisible());
    // The unclaimed reward stays set in the fake, so only the closed ranking can account for the
    // hidden marker.
    fake().setBool("PXIsRankingOpened", false);
    screen->refreshAboutRank();
    EXPECT_FALSE(screen->getBtnByKey("rankBtn")->isVisible());
    EXPECT_FALSE(screen->getSpriteByKey("rankBack")->isVisible()) << "a reward needs an open ranking";
}

TEST_F(MainMenuTest, TheRoleButtonOpensTheListWithoutAPressAndTheBubbleStaysHidden) {
    KRMainUI* screen = menu();
    harness.stepSeconds(0.5);  // the entrance has ended
    // Other buttons get the press.
    eng::Sprite* settings = screen->getBtnByKey("settingBtn");
    // A node's position is relative to its parent, while touches are given in screen coordinates.
    harness.touchDown(settings->getParent()->convertToWorldSpace(settings->getPosition()));
    EXPECT_NE(settings->getActionByTag(kBtnTouchActionTag), nullptr);
    harness.touchUp(eng::Vec2(-50, -50));  // released elsewhere: cancelled

    eng::Sprite* roleButton = screen->getBtnByKey("roleBtn2");
    tapNode(roleButton);
    // The settings button had an action under this tag while pressed; the role button must have
    // none after its tap.
    EXPECT_EQ(roleButton->getActionByTag(kBtnTouchActionTag), nullptr);
    EXPECT_EQ(childrenOf<KRSelectRolePanel>(screen).size(), 1u);
    EXPECT_FALSE(screen->getBtnByKey("roleBtn")->isVisible());
    EXPECT_FALSE(screen->getSpriteByKey("roleText")->isVisible());

    // The list tells the menu when it closes; the bubble does not come back.
    screen->receiveMsgFromChild(childrenOf<KRSelectRolePanel>(screen)[0], 0);
    // The closing message was sent by hand, so this checks the menu's reaction to it and not the
    // panel's own way of closing.
    EXPECT_FALSE(screen->getBtnByKey("roleBtn")->isVisible());
}

TEST_F(MainMenuTest, TheGroupsSlideInFromTheEdgesWithTheSlideSound) {
    // Created but not yet shown, so the groups can be read at their starting places, 400 points
    // out on their own side, before the entrance moves them.
    KRMainUI* screen = KRMainUI::create();
    EXPECT_EQ(screen->getLayerByKey("layerRight")->getPosition(), eng::Vec2(400, 0));
    EXPECT_EQ(screen->getLayerByKey("layerUp")->getPosition(), eng::Vec2(0, 400));
    EXPECT_EQ(screen->getLayerByKey("layerDown")->getPosition(), eng::Vec2(0, -400));
    EXPECT_EQ(screen->getLayerByKey("layerLeft")->getPosition(), eng::Vec2(-400, 0));
    show(screen);
    // Enough for the entrance to end with all four groups back at the origin, give or take float
    // rounding.
    harness.stepSeconds(0.35);
    for (const char* key : {"layerRight", "layerUp", "layerDown", "layerLeft"}) {
        const eng::Vec2 p = screen->getLayerByKey(key)->getPosition();
        EXPECT_NEAR(p.x, 0.f, 1e-3) << key;
        EXPECT_NEAR(p.y, 0.f, 1e-3) << key;
    }
    // Four groups move but the sound may be played once only; each matching path adds 1 to the
    // sum.
    int slides = 0;
    for (const auto& call : harness.audio().callsOf(eng::AudioCall::Kind::PlayEffect))
        slides += call.path == "SoundFiles/Eff_UIslide.mp3";
    EXPECT_EQ(slides, 1);
    // back() on an empty list would be undefined, so the test stops here if no music was started.
    ASSERT_FALSE(harness.audio().callsOf(eng::AudioCall::Kind::PlayMusic).empty());
    EXPECT_EQ(harness.audio().callsOf(eng::AudioCall::Kind::PlayMusic).back().path, "SoundFiles/Mus_Main.mp3");
}

TEST_F(MainMenuTest, PlatformPageRequestsOpenTheirPages) {
    menu();
    // Pages 0 to 2 have their own targets; 7 stands for an unknown page and lands on registration,
    // like 2.
    for (const auto& [page, method] : {std::pair{0L, "PXShowUserCenter"}, {1L, "PXShowLoginLayer"},
                                       {2L, "PXShowRegisterLayer"}, {7L, "PXShowRegisterLayer"}}) {
        // Clears the calls of the previous page, so that a total of 1 below means this page made
        // one platform call and no other.
        fake().reset();
        TovaGlobal::dispatchOpenPXEvent(page);
        EXPECT_EQ(fake().calls().size(), 1u) << page;
        EXPECT_EQ(calls(method), 1) << page;
    }
    fake().reset();
    TovaGlobal::dispatchOpenPXShakeEvent();
    TovaGlobal::dispatchOpenPXNearEvent();
    ASSERT_EQ(calls("PXShowLBSLayer"), 2);
    // Calls are kept in order, so the first entry belongs to the shake event and the second to the
    // nearby one.
    EXPECT_EQ(fake().callsTo("PXShowLBSLayer")[0].args[0], "2");
}

TEST_F(MainMenuTest, ANearbyChallengeFetchesThePlayerAndAlwaysEndsItsWait) {
    menu();
    // Three outcomes: a failed request, a success that cannot be read, and a proper player. The
    // wait has to end in each, or the indicator would stay over the menu.
    for (const auto& [ok, json] : {std::pair{false, ""}, {true, "not json"}, {true, R"({"uid":77})"}}) {
        java().PXEventCloseLBSByChallenge(77);
        harness.step();
        // The fake is not reset between rounds, so back() picks this round's request from the
        // growing list.
        ASSERT_EQ(fake().callsTo("PXAsyncOtherUserInfo").back().args[1], "77");
        // The count is waits begun minus waits ended over the whole log, so it returns to 0
        // between rounds and needs no clearing.
        EXPECT_EQ(openWaits("OtherUserInfo"), 1);
        java().PXAsyncOtherUserInfoCallback(lastId("PXAsyncOtherUserInfo"), ok, json);
        harness.step();
        EXPECT_EQ(openWaits("OtherUserInfo"), 0) << json;
    }
}

TEST_F(MainMenuTest, ClosingTheUserCentreRefreshesAndFinishesTheFirstTaskWhenSignedIn) {
    KRMainUI* screen = menu();
    java().PXEventCloseUserCenter();
    harness.step();
    // The page closes for a guest too, but that does not finish the task; only the second close,
    // made with the account signed in, does.
    EXPECT_FALSE(TovaGlobal::getPaperLevel1());
    fake().setBool("PXIsAccountLoggin", true);
    fake().setInt("PXGetCurrentCredit", 55);
    java().PXEventCloseUserCenter();
    harness.step();
    EXPECT_TRUE(TovaGlobal::getPaperLevel1());
    // No balance event was sent: 55 can only have come from the refresh that the closing started.
    EXPECT_EQ(text(screen, "PX"), "55");
}

TEST_F(MainMenuTest, AShakeFindGrantsTheShakeRole) {
    menu();
    java().PXEventShakeFindUser("someone");
    harness.step();
    EXPECT_TRUE(TovaRole::getRoleInfo(7)->owned);
    // An exact count is possible because the player is a guest here, so the login role adds no
    // event of its own.
    EXPECT_EQ(changeRoleEvents, 1);
}

TEST_F(MainMenuTest, TheMusicStopsWhenTheMenuGoes) {
    KRMainUI* screen = menu();
    // Drops what the menu's entrance recorded, leaving only the calls made by its removal.
    harness.audio().clear();
    screen->removeFromParent();
    harness.step();
    EXPECT_EQ(harness.audio().callsOf(eng::AudioCall::Kind::StopMusic).size(), 1u);
}

TEST_F(MainMenuTest, StartHandsOverOnceAfterTheExitAndIgnoresLateEvents) {
    KRMainUI* screen = enterMenu();
    ASSERT_NE(screen, nullptr);
    // Lets the entrance finish, so the button is at its final place when it is tapped.
    harness.stepSeconds(0.5);
    eng::Sprite* start = screen->getBtnByKey("startBtn");
    tapNode(start);
    EXPECT_FALSE(screen->isListening()) << "listeners go before the exit";
    // A second tap and a challenge event arrive while the menu is leaving. Either could start
    // another hand-over if the menu still reacted.
    tapNode(start);
    TovaGlobal::dispatchChallengeEvent();
    // Still within the exit: the menu stays the scene's main menu and the run has no interface
    // yet. The next 0.1 s completes the change.
    harness.stepSeconds(0.25);
    EXPECT_EQ(scene->getGameUI(), nullptr);
    EXPECT_EQ(scene->getMainMenu(), screen);
    harness.stepSeconds(0.1);
    ASSERT_NE(scene->getGameUI(), nullptr);
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    // One interface only, so the second tap did not start a second run.
    EXPECT_EQ(childrenOf<KRGameUI>(scene).size(), 1u);
    EXPECT_EQ(childrenOf<KRMainUI>(scene).size(), 0u);
}

TEST_F(MainMenuTest, AChallengePushRebuildsTheMenuAndAsksForTheRecord) {
    KRMainUI* first = enterMenu();
    ASSERT_NE(first, nullptr);
    java().PXEventReceivePush("challenge", "42");
    harness.step();
    // The old menu can still be asked here; it is counted as gone only after the next step. Until
    // then two menus may exist, so the old one must already be deaf to events.
    EXPECT_FALSE(first->isListening());
    auto* second = dynamic_cast<KRMainUI*>(scene->getMainMenu());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(harness.logged("receive challengeID = 42 #####################################"));
    ASSERT_EQ(calls("PXAsyncGetChallengeRecord"), 1);
    // The number from the push is passed on as the record to fetch.
    EXPECT_EQ(fake().callsTo("PXAsyncGetChallengeRecord")[0].args[1], "42");
    EXPECT_EQ(openWaits("GetChallengeRecord"), 1);
    EXPECT_TRUE(scene->getWaitLayer()->isVisible());
    harness.step();
    EXPECT_EQ(childrenOf<KRMainUI>(scene).size(), 1u) << "the old menu has gone";

    answerChallengeRecord(false, "");
    // Even a failed answer has to close the wait, or the indicator would go on covering the new
    // menu.
    EXPECT_EQ(openWaits("GetChallengeRecord"), 0);
    EXPECT_EQ(scene->getWaitCount(), 0);
    EXPECT_FALSE(scene->getWaitLayer()->isVisible());
    EXPECT_TRUE(second->isListening()) << "the new menu works";
    // A menu that leaves stops the music, but here its successor is already up, so the stop would
    // silence the new menu.
    EXPECT_TRUE(harness.audio().callsOf(eng::AudioCall::Kind::StopMusic).empty()) << "its music plays on";
}

TEST_F(MainMenuTest, OtherPushesOpenTheRankingOrOnlyLog) {
    KRMainUI* first = enterMenu();
    ASSERT_NE(first, nullptr);
    java().PXEventReceivePush("tag", "daily");
    // Both pushes are handled in the same step, and neither may replace the menu or cost it its
    // listeners.
    java().PXEventReceivePush("nonsense", "1");
    harness.step();
    EXPECT_TRUE(harness.logged("推送，本地推送，Tag:daily"));
    EXPECT_TRUE(harness.logged(" 推送,错误的推送信息 "));
    EXPECT_EQ(scene->getMainMenu(), first);
    EXPECT_TRUE(first->isListening());

    java().PXEventReceivePush("top", "");
    harness.step();
    auto* second = dynamic_cast<KRMainUI*>(scene->getMainMenu());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(KRSocialEntries::findRankPanel(second), nullptr) << "the new menu opens on the ranking";
    // The ranking push shares the rebuilding of the menu with the challenge push, but must not
    // fetch a record.
    EXPECT_EQ(calls("PXAsyncGetChallengeRecord"), 0);
}

TEST_F(MainMenuTest, ALoginChangeReopensAnOpenRankPanel) {
    fake().setBool("PXIsRankingOpened", true);
    KRMainUI* screen = menu();
    java().PXEventLoginStateChanged(1);
    harness.step();
    EXPECT_EQ(KRSocialEntries::findRankPanel(screen), nullptr) << "none was open: none is opened";

    // Opens the panel first, as the reopening applies only to a panel that is on show.
    screen->clickRankBtn();
    TovaEditorBaseLayer* before = KRSocialEntries::findRankPanel(screen);
    ASSERT_NE(before, nullptr);
    java().PXEventLoginStateChanged(1);
    harness.step();
    TovaEditorBaseLayer* after = KRSocialEntries::findRankPanel(screen);
    ASSERT_NE(after, nullptr);
    // A different object shows that the panel was built again for the new account state and not
    // merely left in place.
    EXPECT_NE(after, before);
}

TEST_F(MainMenuTest, AWideScreenKeepsTheLayout) {
    KRMainUI* screen = menu();
    // The counterpart to the narrow test below, where the same button shrinks to 0.86 and the logo
    // rises from 480 to 510.
    EXPECT_FLOAT_EQ(screen->getBtnByKey("startBtn")->getScale(), 1.f);
    EXPECT_FLOAT_EQ(screen->getArmatureByKey("logo")->getPositionY(), 480.f);
}

// Derives from MenuTest directly, so the helpers of the fixture above are not available and the
// test shows the menu itself.
class MainMenuOnANarrowScreenTest : public MenuTest {
protected:
    // Static because it is called in the constructor's initialiser, before the base class and its
    // harness exist.
    static mrtest::Harness::Options narrow() {
        mrtest::Harness::Options options;
        options.frameSize = eng::Size(1024, 768);  // 4:3: 853.3 points wide
        return options;
    }
    MainMenuOnANarrowScreenTest() : MenuTest(narrow()) {}
};

TEST_F(MainMenuOnANarrowScreenTest, ScalesAndMovesTheCrowdedNodes) {
    KRMainUI* screen = show(KRMainUI::create());
    // Guards the test's premise: at or above the limit the wide layout would apply and the figures
    // below would mean nothing.
    ASSERT_LT(screen->getWinSize().width, KRMainUI::kNarrowWidth);
    for (const char* key : {"startBtn", "settingBtn", "rankBtn", "challengeBtn", "PXBtn", "showGold", "showPX"})
        EXPECT_FLOAT_EQ(screen->getBtnByKey(key)->getScale(), 0.86f) << key;
    for (const char* key : {"PX", "gold", "bestScore"}) EXPECT_FLOAT_EQ(screen->getLabelByKey(key)->getScale(), 0.86f);
    EXPECT_FLOAT_EQ(screen->getSpriteByKey("rankBack")->getScale(), 1.f) << "markers only move";
    EXPECT_FLOAT_EQ(screen->getArmatureByKey("logo")->getPositionY(), 510.f);
    // Here 853.333 - 1136 = -282.667. The ranking button therefore ends at 1060 - 282.667 - 10 =
    // 767.333 and the challenge marker at 1098 - 282.667 - 10 = 805.333.
    const float shift = screen->getWinSize().width - 1136.f;  // right-edge adaptation
    EXPECT_FLOAT_EQ(screen->getBtnByKey("rankBtn")->getPositionX(), 1060.f + shift - 10.f);
    EXPECT_FLOAT_EQ(screen->getSpriteByKey("challengeBack")->getPositionX(), 1098.f + shift - 10.f);
    // These two are placed without the right-edge shift and share one position, so the picture
    // stays on its button.
    EXPECT_EQ(screen->getBtnByKey("PXBtn")->getPosition(), eng::Vec2(85, 87));
    EXPECT_EQ(screen->getSpriteByKey("pxBtnPg")->getPosition(), eng::Vec2(85, 87));
}

}  // namespace
