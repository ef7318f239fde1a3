// The role list: the grid and its scroll range, dragging and gliding, closing by a tap outside,
// what each card shows, selecting and unlocking by tapping cards, and the random-role switch.
#include "roles/KRSelectRolePanel.h"

#include <string>

#include <gtest/gtest.h>

#include "app/TovaGlobal.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "offers/KRBuyDlg.h"
#include "offers/KRPromptDlg.h"
#include "offers/KRRoleListDialogs.h"
#include "roles/KRSelectRole.h"
#include "tests/game/dialogs/ScreenTestSupport.h"

namespace {

using screentest::EventCounter;
using screentest::frame;

// The parameterised fixture calls this while it is being constructed, because the frame size must
// reach the harness before the base class builds it. The other options keep their defaults.
mrtest::Harness::Options screen(float w, float h) {
    mrtest::Harness::Options o;
    o.frameSize = eng::Size(w, h);
    return o;
}

class RoleListTest : public screentest::ScreenTest {
protected:
    // The options go to the base class first, so the harness and its screen exist when the body
    // runs. W is therefore read from the director and not from the options: it is the width the
    // panel is laid out in, which need not equal the frame width in pixels.
    explicit RoleListTest(const mrtest::Harness::Options& options = {}) : ScreenTest(options) {
        // The game scene registers these at start; a few roles are enough here.
        screentest::registerRoles({1, 9, 12, 16, 18, 86});
        W = eng::Director::instance().getWinSize().width;
    }
    // Makes a fresh panel under the opener and lets one frame pass before a test looks at it.
    // Calling it again after a close replaces the held reference, so the old panel is let go and
    // cardCentre(), contentY() and isOpen() then refer to the new one.
    KRSelectRolePanel* open() {
        panel = KRSelectRolePanel::create(KRRoleListDialogs::make());
        opener->addChild(panel.get(), KRSelectRolePanel::kDialogZOrder);
        harness.step();
        return panel.get();
    }
    // The scroll offset: 0 at the top of the list, growing as the content moves up towards
    // getScrollMax().
    float contentY() const { return panel->getContent()->getPositionY(); }
    // The centre of a card on the screen.
    eng::Vec2 cardCentre(int roleId) const {
        // The point is given in the card's own coordinates and converted through its parents, so
        // the result follows the current scroll offset. Take it again after scrolling. The role
        // must be in the list, since the card is used unchecked.
        return panel->getCard(roleId)->convertToWorldSpace(eng::Vec2(65, 105));
    }
    // Needs open() to have been called once. The check still works after the panel has left the
    // scene, because the fixture's reference keeps the object alive.
    bool isOpen() const { return panel->getParent() != nullptr; }

    float W = 1136;
    eng::RefPtr<KRSelectRolePanel> panel;  // held past its removal, to look at it
};

// Four cards to a row turn 100 roles into 25 rows, 135 points apart across and 217 down. The
// scroll range and the card positions below all follow from these numbers.
TEST_F(RoleListTest, HundredRolesMakeTwentyFiveRowsInCatalogueOrder) {
    open();
    ASSERT_EQ(panel->getCards().size(), 100u);
    EXPECT_EQ(panel->getClipRect(), eng::Rect(0, 120, W, 420));
    EXPECT_EQ(panel->getClipNode()->getLocalZOrder(), KRSelectRolePanel::kClipZOrder);
    const auto& roles = TovaRole::getRoles();
    // The first card, one in the second column of the second row, and the last. Together they
    // would show a mistake in the column, the row or the starting point.
    for (size_t i : {size_t(0), size_t(5), size_t(99)}) {
        SCOPED_TRACE(i);
        const KRSelectRole* card = panel->getCards()[i];
        EXPECT_EQ(card->getRoleId(), roles[i].id);
        // i / 4 must stay an integer division before the cast, or cards of one row would get
        // different heights. For i = 5 the column is 1 and the row is 1, so with W = 1136 the card
        // is at x = 568 - 270 + 135 = 433 and y = 323 - 217 = 106.
        EXPECT_EQ(card->getPosition(), eng::Vec2(W / 2 - 270 + float(i % 4) * 135, 640 - 100 - 217 - float(i / 4) * 217));
        // Later cards lie beneath earlier ones, so the order runs downwards from 0 to -99.
        EXPECT_EQ(card->getLocalZOrder(), -int(i));
    }
    EXPECT_EQ(panel->getCards()[99]->getPositionY(), 323 - 24 * 217) << "the 25th row";
    EXPECT_EQ(panel->getScrollMin(), 0);
    // 26 * 217 - 336 = 5306. The range counts one row more than the 25 that hold cards.
    EXPECT_FLOAT_EQ(panel->getScrollMax(), (25 + 1) * 217 - 336);
    EXPECT_EQ(panel->getLabelByKey("num")->getString(), "19") << "17 included and 2 free roles";
    EXPECT_EQ(panel->getSelectedId(), 1);
    EXPECT_EQ(panel->getCard(1)->getSpriteByKey("free")->getSpriteFrame(), frame("PX/Challenge_Select.png"));
}

TEST_F(RoleListTest, MusicPlaysQuieterWhileTheListLives) {
    open();
    EXPECT_FLOAT_EQ(eng::AudioEngine::instance().getMusicVolume(), 0.2f);
    panel->close();
    // close() is given two frames to take the panel out of the scene.
    harness.step(2);
    EXPECT_FALSE(isOpen());
    // While the fixture holds its reference the panel object still exists, although it has left
    // the scene. The full volume is expected once this reference is dropped and the object can be
    // destroyed.
    panel.reset();
    EXPECT_FLOAT_EQ(eng::AudioEngine::instance().getMusicVolume(), 1.0f);
}

// The content follows the finger one to one, and on release it glides on by twenty times the last
// move. Here the moves are 30 and then 10, so the drag ends at 40 and the glide at 40 + 20 * 10 =
// 240.
TEST_F(RoleListTest, DragScrollsByTheDragThenGlidesTwentyLastSteps) {
    open();
    const eng::Vec2 start = cardCentre(16);  // an owned role: a tap would select it
    harness.touchDown(start);
    harness.touchMove(start + eng::Vec2(0, 30));
    EXPECT_FLOAT_EQ(contentY(), 30);
    harness.touchMove(start + eng::Vec2(0, 40));
    harness.touchUp(start + eng::Vec2(0, 40));
    EXPECT_FLOAT_EQ(contentY(), 40);
    harness.stepSeconds(0.25);
    // 140 is the middle of the glide from 40 to 240. A glide at constant speed would not be past
    // it yet, so this bound tells easing out from linear motion.
    EXPECT_GT(contentY(), 140) << "eased out: more than half the way after half the time";
    EXPECT_LT(contentY(), 240);
    harness.stepSeconds(0.35);
    EXPECT_FLOAT_EQ(contentY(), 240);
    // The touch began on role 16's card and ended on it too, so without the cancelling it would
    // have counted as a tap and changed the current role from 1.
    EXPECT_EQ(TovaRole::getCurIndex(), 1) << "the drag cancelled the card's tap";
    EXPECT_TRUE(openedOn<KRBuyDlg>(panel.get()).empty());

    // Near the end the drag and the glide stop there.
    panel->getContent()->setPositionY(panel->getScrollMax() - 50);
    // The content starts 50 short of the end and the finger moves 70, so the drag alone would pass
    // the end by 20. The last move of 40 would add a glide of 800. Both have to stop at
    // getScrollMax().
    harness.touchDown(eng::Vec2(W / 2, 300));
    harness.touchMove(eng::Vec2(W / 2, 330));
    harness.touchMove(eng::Vec2(W / 2, 370));
    harness.touchUp(eng::Vec2(W / 2, 370));
    EXPECT_FLOAT_EQ(contentY(), panel->getScrollMax());
    harness.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(contentY(), panel->getScrollMax());

    // Downwards; a new touch stops the glide where it is.
    harness.touchDown(eng::Vec2(W / 2, 300));
    // One move of 100 downwards takes the content to 100 below the maximum and sets up a glide of
    // 2000 more. The touch after 0.1 seconds arrives long before that glide can finish, which is
    // why the stopping point is checked as a range between the two ends.
    harness.touchMove(eng::Vec2(W / 2, 200));
    harness.touchUp(eng::Vec2(W / 2, 200));
    harness.stepSeconds(0.1);
    harness.touchDown(eng::Vec2(W / 2, 300));
    // Read straight after the touch, with no frame in between, so that it is the position at which
    // the glide was caught.
    const float stopped = contentY();
    EXPECT_LT(stopped, panel->getScrollMax() - 100);
    EXPECT_GT(stopped, panel->getScrollMax() - 100 - 20 * 100);
    // Long enough for the glide to have run to its end. An unchanged position proves it was
    // stopped and not merely slowed.
    harness.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(contentY(), stopped);
    harness.touchUp(eng::Vec2(W / 2, 300));
}

TEST_F(RoleListTest, DragBelowTheBandDoesNotScroll) {
    open();
    // The band starts at y = 120. This touch begins below it at 100 and then moves to 160, inside
    // it, so it is the starting point that decides whether a drag scrolls.
    harness.touchDown(eng::Vec2(W / 2 - 200, 100));
    harness.touchMove(eng::Vec2(W / 2 - 200, 160));
    harness.touchUp(eng::Vec2(W / 2 - 200, 160));
    // A release after a move of 60 would start a glide, so time passes before the position is
    // read. The list also stays open, because the touch lies within the central rectangle.
    harness.stepSeconds(0.6);
    EXPECT_EQ(contentY(), 0);
    EXPECT_TRUE(isOpen());
}

TEST_F(RoleListTest, CardsClippedOutOfTheBandTakeNoTaps) {
    open();
    // The bottom of the second row's first card (role 28) lies below the band.
    const eng::Vec2 centre = cardCentre(28);
    // Makes sure the card straddles the band's lower edge with its centre visible. Otherwise the
    // two taps, at 110 and 130, would not fall on either side of that edge within the same card.
    ASSERT_GT(centre.y, 120);
    harness.tap(eng::Vec2(centre.x, 110));
    harness.step();
    EXPECT_EQ(TovaRole::getCurIndex(), 1);
    // No sound and no change of role means the card did not react to the tap, and the open list
    // means the tap was not taken for one outside either.
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(isOpen());
    harness.tap(eng::Vec2(centre.x, 130));
    EXPECT_EQ(TovaRole::getCurIndex(), 28) << "its part in the band does";
}

// Repeats the closing rules for several screen shapes. The size is handed to the harness in the
// constructor, where GetParam() can already be used.
class RoleListScreenTest : public RoleListTest, public ::testing::WithParamInterface<eng::Size> {
protected:
    RoleListScreenTest() : RoleListTest(screen(GetParam().width, GetParam().height)) {}
};

TEST_P(RoleListScreenTest, TapOutsideTheCentralRectangleCloses) {
    open();
    const eng::Vec2 centre(W / 2, 320);
    // Offsets count from the middle of the layout, so one table serves every width.
    struct Case {
        eng::Vec2 offset;
        bool closes;
    };
    const Case cases[] = {
        {{-200, -230}, false},  // inside the rectangle, below the band
        {{0, 260}, false},      // inside, above the band
        {{-378, 0}, true},      // left of it
        {{0, -285}, true},      // below it
    };
    // The order matters little, because a case that finds the list closed opens a new one first.
    // The first two taps leave it open at y = 90 and y = 580, both outside the band from 120 to
    // 540, so the rectangle that keeps the list open is taller than the band that scrolls.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.offset.x) + "," + ::testing::PrintToString(c.offset.y));
        if (!isOpen()) open();
        harness.tap(centre + c.offset);
        harness.step(2);
        EXPECT_EQ(isOpen(), !c.closes);
    }
    // Past the right end of the layout on wide screens, and at the far right of every screen.
    if (!isOpen()) open();
    harness.tap(eng::Vec2(W - 5, 320));
    harness.step(2);
    EXPECT_FALSE(isOpen());
}

INSTANTIATE_TEST_SUITE_P(Screens, RoleListScreenTest,
                         ::testing::Values(eng::Size(1136, 640), eng::Size(1024, 768), eng::Size(2340, 1080)));

TEST_F(RoleListTest, CardsShowTheirMarkOrWhatUnlockingTakes) {
    // Must come before open(), so that the cards are built with role 16 already played. Role 12 is
    // left unplayed to show the other mark.
    TovaRole::haveUseRole(16);
    open();
    // Describes a card by the single icon it may show. An empty cost means the label must be
    // hidden, and a null mark means the picture of "free" is not checked.
    struct Case {
        int id;
        const char* shown;  // the icon and label shown ("free" alone, or "gold"/"PX" with "cost")
        const char* mark;   // the picture of "free", when shown
        const char* cost;
    };
    const Case cases[] = {
        {12, "free", "New.png", ""},                       // owned, not yet played
        {16, "free", "Select.png", ""},                    // owned and played
        {1, "free", "PX/Challenge_Select.png", ""},        // the current role
        {5, "free", "SelectRole/platform.png", ""},        // granted by logging in
        {9, "gold", nullptr, "50"},
        {18, "PX", nullptr, "10"},
        {86, "gold", nullptr, "1200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KRSelectRole* card = panel->getCard(c.id);
        ASSERT_NE(card, nullptr);
        // All three icons are checked for every card, so one left visible beside the right one
        // fails as well. The comparison goes through std::string because comparing the two char
        // pointers would compare addresses.
        for (const char* key : {"free", "gold", "PX"})
            EXPECT_EQ(card->getSpriteByKey(key)->isVisible(), std::string(c.shown) == key) << key;
        EXPECT_EQ(card->getLabelByKey("cost")->isVisible(), *c.cost != '\0');
        if (*c.cost) {
            EXPECT_EQ(card->getLabelByKey("cost")->getString(), c.cost);
        }
        if (c.mark) {
            EXPECT_EQ(card->getSpriteByKey("free")->getSpriteFrame(), frame(c.mark));
        }
    }
    // The animations: owned, locked, selected.
    EXPECT_EQ(panel->getCard(12)->getRoleArmature()->getAnimation()->getCurrentMovementID(), "AE_Role_Yigou");
    EXPECT_EQ(panel->getCard(9)->getRoleArmature()->getAnimation()->getCurrentMovementID(), "AE_Role_Weigou");
    EXPECT_EQ(panel->getCard(1)->getRoleArmature()->getAnimation()->getCurrentMovementID(), "AE_Role_Idle");
    EXPECT_FALSE(panel->getCard(12)->getSpriteByKey("armature")->isVisible());
}

// The shift depends on the number of digits: 1200 moves from 37 to 44, while 900 and the two-digit
// credit price stay at 37.
TEST_F(RoleListTest, FourDigitGoldPricesSitSevenPointsFurtherRight) {
    open();
    const float laidOut = 37;  // "cost" in Hero.xml
    EXPECT_FLOAT_EQ(panel->getCard(86)->getLabelByKey("cost")->getPositionX(), laidOut + 7) << "1200 gold";
    EXPECT_FLOAT_EQ(panel->getCard(78)->getLabelByKey("cost")->getPositionX(), laidOut) << "900 gold";
    EXPECT_FLOAT_EQ(panel->getCard(90)->getLabelByKey("cost")->getPositionX(), laidOut) << "80 credits";
}

// The widest prices stay clear of the card's border and of their currency icon.
TEST_F(RoleListTest, PricesStayInsideTheirCards) {
    open();
    for (int id : {86, 94, 78}) {
        KRSelectRole* card = panel->getCard(id);
        const eng::Rect cost = card->getLabelByKey("cost")->getBoundingBox();
        // Within this loop the name hides the frame() helper used by the other tests. The boxes
        // are compared as they are, which requires the label, the icon and the card picture to
        // share one coordinate space.
        const eng::Rect frame = card->getSpriteByKey("btn")->getBoundingBox();
        const float border = 6;  // the card picture's outline and its rounding
        EXPECT_LT(cost.maxX(), frame.maxX() - border) << id;
        EXPECT_GT(cost.minX(), card->getSpriteByKey("gold")->getBoundingBox().maxX()) << id;
    }
}

TEST_F(RoleListTest, TappingAnOwnedRoleSelectsItAndTellsEveryone) {
    open();
    EventCounter roleChanged(TovaGlobal::s_changeRoleEvent);
    // Messages that opening the list may have sent are dropped, so the count below belongs to the
    // tap alone.
    opener->messages.clear();
    harness.tap(cardCentre(16));
    EXPECT_EQ(panel->getSelectedId(), 16);
    EXPECT_EQ(TovaRole::getCurIndex(), 16);
    EXPECT_TRUE(TovaRole::isNewSelect());
    EXPECT_EQ(panel->getCard(16)->getSpriteByKey("free")->getSpriteFrame(), frame("PX/Challenge_Select.png"));
    // Role 1 gives up the selected mark and falls back to the one for an owned role not yet
    // played, so a selection has to redraw two cards.
    EXPECT_EQ(panel->getCard(1)->getSpriteByKey("free")->getSpriteFrame(), frame("New.png"));
    EXPECT_EQ(roleChanged.count, 1);
    ASSERT_EQ(opener->messages.size(), 1u);
    EXPECT_EQ(opener->messages[0].first, panel.get());
    EXPECT_EQ(effects(), std::vector<std::string>{"SoundFiles/open16.mp3"});

    // The role already selected stays as it is.
    TovaRole::setIsNewSelect(false);
    // The flag is cleared first, because the tap had set it. If select() did its work again for
    // the same role, the flag would be true afterwards.
    panel->select(16);
    EXPECT_FALSE(TovaRole::isNewSelect());
    EXPECT_EQ(panel->getCard(16)->getSpriteByKey("free")->getSpriteFrame(), frame("PX/Challenge_Select.png"));
}

TEST_F(RoleListTest, LockedRolesOpenTheirBuyDialogOrPlatformPrompt) {
    open();
    // Roles with a price lead to the buy dialog. The others carry the tip type their prompt must
    // have, for example 3 for role 5.
    struct Case {
        int id;
        int prompt;  // -1: the buy dialog
    };
    for (const Case& c : {Case{9, -1}, Case{18, -1}, Case{5, 3}, Case{7, 4}, Case{8, 5}}) {
        SCOPED_TRACE(c.id);
        panel->clickInfo(c.id);
        if (c.prompt < 0) {
            auto dialogs = openedOn<KRBuyDlg>(panel.get());
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(dialogs[0]->getInfo().id, c.id);
            EXPECT_EQ(dialogs[0]->getLocalZOrder(), 9999);
            // Each dialog is removed before the next case, since the next case expects to find
            // exactly one on the panel.
            dialogs[0]->removeFromParent();
        } else {
            auto prompts = openedOn<KRPromptDlg>(panel.get());
            ASSERT_EQ(prompts.size(), 1u);
            EXPECT_EQ(prompts[0]->getTipsType(), c.prompt);
            prompts[0]->removeFromParent();
        }
        EXPECT_EQ(TovaRole::getCurIndex(), 1);
    }
}

TEST_F(RoleListTest, RoleNotInTheCatalogueIsIgnored) {
    open();
    EventCounter roleChanged(TovaGlobal::s_changeRoleEvent);
    // The catalogue's 100 roles include neither id. Nothing may open, sound or be announced for
    // them, and the log must name the first.
    panel->clickInfo(101);
    panel->clickInfo(-1);
    EXPECT_TRUE(openedOn<KRBuyDlg>(panel.get()).empty());
    EXPECT_TRUE(openedOn<KRPromptDlg>(panel.get()).empty());
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(roleChanged.count, 0);
    EXPECT_TRUE(harness.logged("role 101 is not in the catalogue"));
}

TEST_F(RoleListTest, ABoughtRoleRefreshesTheListAndTheOpener) {
    // Role 9 costs 50, so 60 gold pays for it and leaves 10. The purchase also selects the role
    // and raises the owned count from 19 to 20.
    TovaGlobal::addGold(60);
    open();
    panel->clickInfo(9);
    // at(0) throws when no dialog opened, which fails the test at this point. The pointer is not
    // used after the frames below, in which the dialog goes away.
    KRBuyDlg* buy = openedOn<KRBuyDlg>(panel.get()).at(0);
    opener->messages.clear();
    buy->clickBtnEnd(buy->getBtnByKey("okBtn"));
    EXPECT_EQ(TovaGlobal::getGold(), 10);
    EXPECT_EQ(panel->getSelectedId(), 9);
    EXPECT_TRUE(panel->getCard(9)->getInfo().owned);
    EXPECT_EQ(panel->getLabelByKey("num")->getString(), "20");
    EXPECT_EQ(opener->messages.size(), 1u);
    harness.step(20);
    EXPECT_TRUE(openedOn<KRBuyDlg>(panel.get()).empty());
}

TEST_F(RoleListTest, PromptForALoginRoleClosesTheListAndOpensThePlatform) {
    open();
    EventCounter openPX(TovaGlobal::s_openPXEvent);
    panel->clickInfo(5);
    KRPromptDlg* prompt = openedOn<KRPromptDlg>(panel.get()).at(0);
    prompt->clickOkBtn();
    // The panel is hidden within the click itself, while its removal from the scene is allowed two
    // more frames.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(openPX.count, 1);
    EXPECT_EQ(openPX.lastValue, 0);
    harness.step(2);
    EXPECT_FALSE(isOpen());
}

// A switch armature with the four movements of the random switch.
const char* const kRandomSwitch = R"({"format": "mr-armature", "version": 1, "armature": "AE_Random",
  "frameRate": 24, "atlas": {"plist": "GameImage/Armature/AE_Random.plist", "texture": "GameImage/Armature/AE_Random.pvr.ccz"},
  "bones": [{"name": "knob", "parent": "", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "z": 0,
             "displays": [], "display": -1}],
  "movements": [
    {"name": "Random_01", "duration": 12, "loop": true, "tracks": []},
    {"name": "Random_02", "duration": 12, "loop": true, "tracks": []},
    {"name": "Random_03", "duration": 6, "loop": false, "tracks": []},
    {"name": "Random_04", "duration": 6, "loop": false, "tracks": []}]})";

TEST_F(RoleListTest, RandomSwitchTogglesTheModeAndSettlesInItsAnimation) {
    // The armature has to be written and registered before open(), because the panel looks up its
    // switch when it is made.
    content.write("GameImage/Armature/AE_Random.ExportJson", kRandomSwitch);
    ASSERT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/AE_Random.ExportJson"));
    open();
    eng::ArmatureAnimation* anim = panel->getArmatureByKey("randomArmature")->getAnimation();
    EXPECT_EQ(anim->getCurrentMovementID(), "Random_03") << "off: turning off";
    // The turning movement has 6 frames at 24 per second, so it lasts 0.25 seconds. Half a second
    // is enough for it to end and for the looping movement of the new state to take over: 03 leads
    // to 01, and 04 to 02.
    harness.stepSeconds(0.5);
    EXPECT_EQ(anim->getCurrentMovementID(), "Random_01");

    panel->clickBtnEnd(panel->getBtnByKey("randomBtn"));
    EXPECT_TRUE(TovaGlobal::isRandomRole());
    EXPECT_EQ(anim->getCurrentMovementID(), "Random_04");
    harness.stepSeconds(0.5);
    EXPECT_EQ(anim->getCurrentMovementID(), "Random_02");

    // The first toggle went through the button's handler and this one calls the method directly,
    // so both ways are shown to flip the same mode.
    panel->clickRandomBtn();
    EXPECT_FALSE(TovaGlobal::isRandomRole());
    harness.stepSeconds(0.5);
    EXPECT_EQ(anim->getCurrentMovementID(), "Random_01");
}

}  // namespace
