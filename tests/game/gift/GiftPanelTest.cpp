// The gift panel: its countdown text, its three states, collecting the role, and closing.
#include "offers/KRGiftPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/audio/RecordingAudioBackend.h"
#include "tests/game/screens/MenuTestSupport.h"
#include "tests/game/ui/RecordingLayer.h"

namespace {

using menutest::MenuTest;

// 3725 s is 1 x 3600 + 2 x 60 + 5. Fractions are dropped, so 59.99 stays at 59 and 0.01 already
// reads all zeros while time is left; a negative time reads as zero instead of wrapping round.
TEST(GiftClockTextTest, ShowsWholeHoursMinutesAndSecondsInTwoDigits) {
    // The first row spells out std::tuple to fix the element type; the bare braces after it rely
    // on that.
    for (const auto& [seconds, hours, minutes, secs] :
         {std::tuple{3725.f, "01", "02", "05"}, {125.5f, "00", "02", "05"}, {0.01f, "00", "00", "00"},
          {43200.f, "12", "00", "00"}, {59.99f, "00", "00", "59"}, {-3.f, "00", "00", "00"}}) {
        const GiftClockText text = giftClockText(seconds);
        EXPECT_EQ(text.hours, hours) << seconds;
        EXPECT_EQ(text.minutes, minutes) << seconds;
        EXPECT_EQ(text.seconds, secs) << seconds;
    }
}

// The panel reports to its parent when it closes, so the parent here is a layer that records each
// message with its sender. Whether a panel opens waiting or ready depends on the gift timer in
// TovaGlobal: call takeGift() before open() for a countdown, leave it out for a ready gift. With
// `finished` set the timer plays no part.
class GiftPanelTest : public MenuTest {
protected:
    // A panel opened on a recording parent, as the result screen opens it.
    KRGiftPanel* open(int role, bool finished) {
        parent = show(uitest::RecordingLayer::make("BG.xml", PassThrough));
        KRGiftPanel* panel = KRGiftPanel::create(role, finished);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_NE(panel, nullptr);
        parent->addChild(panel, 9999);
        harness.stepSeconds(0.3);  // the entrance has ended
        return panel;
    }
    static bool shown(KRGiftPanel* panel, const char* layer) { return panel->getLayerByKey(layer)->isVisible(); }
    static std::string clock(KRGiftPanel* panel) {
        return panel->getLabelByKey("waitTime0")->getString() + ":" + panel->getLabelByKey("waitTime1")->getString() +
               ":" + panel->getLabelByKey("waitTime2")->getString();
    }
    // A gift is taken and a second has passed (a timer that counted nothing reads as ready).
    void takeGift() {
        TovaGlobal::getGift();
        harness.advanceTime(1);
    }
    // Set by open(), null before it. Each open() shows a new parent, so this is the one of the
    // latest panel and its message list starts empty.
    uitest::RecordingLayer* parent = nullptr;
};

TEST_F(GiftPanelTest, AWaitingGiftCountsDownToTheCollectState) {
    takeGift();
    KRGiftPanel* panel = open(9, false);
    EXPECT_TRUE(shown(panel, "wait"));
    EXPECT_FALSE(shown(panel, "timeUp"));
    EXPECT_FALSE(shown(panel, "finish"));
    // Of the 299 s left at opening, the entrance has used 0.3, which leaves about 298.7 and so
    // 04:58 on the clock.
    EXPECT_EQ(panel->getSecondsLeft() > 298.f && panel->getSecondsLeft() <= 299.f, true);
    EXPECT_EQ(clock(panel), "00:04:58");

    // The tick takes one frame off before it writes the text, so that frame is added first:
    // exactly 125.5 s remain and read 02:05.
    panel->setSecondsLeft(125.5f + 1.f / 60.f);
    harness.step();
    EXPECT_EQ(clock(panel), "00:02:05");

    // Less than one frame of 1/60 s, so the next tick passes zero and switches the state.
    panel->setSecondsLeft(0.01f);
    harness.step();
    EXPECT_TRUE(shown(panel, "timeUp"));
    EXPECT_FALSE(shown(panel, "wait"));
    // The tick must end with the countdown, or it would go on counting below zero.
    EXPECT_FALSE(panel->isScheduled(KRGiftPanel::kTickKey));
}

TEST_F(GiftPanelTest, AReadyGiftOpensOnCollectAndCollectingGrantsTheRoleAndStartsTheNextGift) {
    // The listener is in place before the panel opens, so an event sent too early or twice would
    // show in the count.
    int changes = 0;
    eng::Director::instance().eventDispatcher().addCustomEventListener(TovaGlobal::s_changeRoleEvent,
                                                                       [&](eng::EventCustom*) { ++changes; });
    // Opened as not finished, but no gift was taken, so it goes straight to the collect state.
    KRGiftPanel* panel = open(36, false);
    ASSERT_TRUE(shown(panel, "timeUp"));
    ASSERT_FALSE(TovaRole::getRoleInfo(36)->owned);
    // Forgets the sounds of opening, so that only those after the tap are searched.
    harness.audio().clear();
    tapNode(panel->getBtnByKey("timeUpBtn"));
    EXPECT_TRUE(TovaRole::getRoleInfo(36)->owned);
    EXPECT_EQ(TovaRole::getCurIndex(), 36);
    // Starts at 0 in a fresh process; taking one gift moves it on by one, which also starts the
    // next wait.
    EXPECT_EQ(TovaGlobal::getGiftCurIndex(), 1);
    EXPECT_EQ(changes, 1);
    // Looked for among all effects, as the tap may play others besides the voice.
    bool voice = false;
    for (const auto& call : harness.audio().callsOf(eng::AudioCall::Kind::PlayEffect))
        voice |= call.path == "SoundFiles/open36.mp3";
    EXPECT_TRUE(voice);

    EXPECT_TRUE(shown(panel, "finish"));
    EXPECT_FALSE(shown(panel, "timeUp"));
    ASSERT_NE(panel->getFinishArmature(), nullptr);
    EXPECT_EQ(panel->getFinishArmature()->getArmatureName(), "AE_Role36");
    // The layout's own armature only marks the place; the collected role's armature stands in for
    // it.
    EXPECT_FALSE(panel->getArmatureByKey("finishRole")->isVisible());
    // One of the next gift's 300 s passes, or the timer would still read as ready.
    harness.advanceTime(1);
    bool ready = false;
    int remaining = 0;
    TovaGlobal::getGiftState(ready, remaining);
    EXPECT_FALSE(ready);
    EXPECT_EQ(remaining, 299);
}

TEST_F(GiftPanelTest, OpenedFinishedItShowsTheRoleWithoutACountdown) {
    // A countdown is running, so the panel would have one to show if it did not go by the
    // `finished` flag.
    takeGift();
    KRGiftPanel* panel = open(52, true);
    EXPECT_TRUE(shown(panel, "finish"));
    EXPECT_FALSE(shown(panel, "wait"));
    EXPECT_FALSE(shown(panel, "timeUp"));
    EXPECT_FALSE(panel->isScheduled(KRGiftPanel::kTickKey));
    ASSERT_NE(panel->getFinishArmature(), nullptr);
    EXPECT_EQ(panel->getFinishArmature()->getArmatureName(), "AE_Role52");
    // Takes over the place of the layout's marker armature.
    EXPECT_EQ(panel->getFinishArmature()->getPosition(), panel->getArmatureByKey("finishRole")->getPosition());
    EXPECT_TRUE(panel->getFinishArmature()->getAnimation()->isLooping());
}

TEST_F(GiftPanelTest, ARoleNotInTheCatalogueIsShownAsNothingAndCannotBeCollected) {
    KRGiftPanel* finished = open(555, true);
    EXPECT_TRUE(shown(finished, "finish"));
    EXPECT_EQ(finished->getFinishArmature(), nullptr);

    KRGiftPanel* panel = open(555, false);
    ASSERT_TRUE(shown(panel, "timeUp"));
    // The tap must leave everything as it was: no gift counted, the same state shown, and the
    // reason in the log.
    tapNode(panel->getBtnByKey("timeUpBtn"));
    EXPECT_EQ(TovaGlobal::getGiftCurIndex(), 0) << "the gift stays ready";
    EXPECT_TRUE(shown(panel, "timeUp"));
    EXPECT_TRUE(harness.logged("gift role 555 is not in the catalogue"));
}

TEST_F(GiftPanelTest, ClosingTellsTheOpenerOnceAndASecondTapIsIgnored) {
    // Both buttons close the panel in the same way. Each pass takes a new gift and opens a new
    // panel on a new parent, so one message is expected per pass.
    for (const char* key : {"closeBtn", "waitBtn"}) {
        SCOPED_TRACE(key);
        takeGift();
        KRGiftPanel* panel = open(9, false);
        // The panel leaves its parent at the end of the closing; this reference keeps it alive for
        // the checks that follow.
        eng::RefPtr<KRGiftPanel> keep(panel);
        tapNode(panel->getBtnByKey(key));
        EXPECT_TRUE(panel->isClosing());
        // Tapped while the closing still runs, when the button can still be hit.
        tapNode(panel->getBtnByKey(key));
        ASSERT_EQ(parent->messages.size(), 1u);
        EXPECT_EQ(parent->messages[0].first, panel);
        EXPECT_EQ(parent->messages[0].second, -1);
        harness.stepSeconds(0.3);
        EXPECT_EQ(panel->getParent(), nullptr);
    }
}

TEST_F(GiftPanelTest, ATapOutsideDoesNothing) {
    KRGiftPanel* panel = open(9, false);
    harness.tap(eng::Vec2(5, 5));
    // As long as a closing takes, so one that had wrongly begun would have removed the panel by
    // now.
    harness.stepSeconds(0.3);
    EXPECT_EQ(panel->getParent(), parent);
    EXPECT_FALSE(panel->isClosing());
    EXPECT_TRUE(parent->messages.empty());
}

TEST_F(GiftPanelTest, SharingHoldsThePanelOnlyUntilThePlatformHasThePicture) {
    KRGiftPanel* panel = open(36, true);
    // Sharing may hold extra references while it waits for the platform. The count before the tap
    // is the measure: it must be reached again whether or not a picture could be made.
    const uint32_t refs = panel->referenceCount();
    tapNode(panel->getBtnByKey("shareBtn"));
    if (calls("PXSharePicture") == 1) {  // a picture was made
        EXPECT_EQ(fake().callsTo("PXSharePicture")[0].args[1], "default");
        // The answer carries the id of the call it belongs to, which is how the waiting panel is
        // found.
        java().PXSharePictureCallback(lastId("PXSharePicture"), true);
        harness.step();
    }
    EXPECT_EQ(panel->referenceCount(), refs);
}

// English moves the countdown; its colons and plate move with the digits, so that the row stays
// whole: digits and colons side by side without touching, all on the plate.
TEST_F(GiftPanelTest, EnglishCountdownMovesAsOneRowOnItsPlate) {
    // The offset below is for English only; in Chinese the row stays where the layout puts it.
    ASSERT_FALSE(KRGameHelper::isChineseLanguage());
    takeGift();
    KRGiftPanel* panel = open(9, false);
    // The first pair is the place in the layout, the second the English shift of 12 to the right
    // and 26 down, the same for each part of the row.
    EXPECT_EQ(panel->getLabelByKey("waitTime0")->getPosition(), eng::Vec2(200 + 12, 240 - 26));
    EXPECT_EQ(panel->getLabelByKey("waitTime2")->getPosition(), eng::Vec2(400 + 12, 240 - 26));
    EXPECT_EQ(panel->getLabelByKey("waitColon0")->getPosition(), eng::Vec2(250 + 12, 240 - 26));
    EXPECT_EQ(panel->getSpriteByKey("waitPlate")->getPosition(), eng::Vec2(300 + 12, 240 - 26));
    // The same digits in all three, so the widths measured don't depend on the time left.
    for (const char* key : {"waitTime0", "waitTime1", "waitTime2"}) panel->getLabelByKey(key)->setString("00");
    const eng::Rect plate = panel->getSpriteByKey("waitPlate")->getBoundingBox();
    eng::Rect previous;
    bool first = true;
    for (const char* key : {"waitTime0", "waitColon0", "waitTime1", "waitColon1", "waitTime2"}) {
        const eng::Rect box = panel->getLabelByKey(key)->getBoundingBox();
        // Boxes are upright, so if two opposite corners lie on the plate the whole box does.
        EXPECT_TRUE(plate.containsPoint(box.origin) && plate.containsPoint(eng::Vec2(box.maxX(), box.maxY()))) << key;
        if (!first) {
            // Strictly less: boxes that only touch fail too. The first box has no neighbour to its
            // left.
            EXPECT_LT(previous.maxX(), box.minX()) << key;
        }
        previous = box;
        first = false;
    }
}

}  // namespace
