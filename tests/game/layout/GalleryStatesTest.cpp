// The gallery's states are what their names say: each is built from the answers and the saved
// progress that make it that state, so the layout check judges the picture a player meets.
#include <string>

#include <gtest/gtest.h>

#include "desktop/gallery/GalleryCatalogue.h"
#include "desktop/gallery/GallerySamples.h"
#include "desktop/gallery/GalleryStage.h"
#include "engine/base/Clock.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "offers/KRGiftPanel.h"
#include "offers/KRPaperTips.h"
#include "platform/KRIosAndroid.h"
#include "roles/KRSelectRole.h"
#include "roles/KRSelectRolePanel.h"
#include "roles/TovaRole.h"
#include "social/KRRankPanel.h"
#include "social/KRRankUser.h"
#include "testing/fakes/PlatformFake.h"
#include "tests/game/screens/MenuTestSupport.h"
#include "testing/Harness.h"
#include "ui/TovaEditorBaseLayer.h"

namespace {

// The uid of the player the fake platform reports as signed in; the rank list is then expected to
// hold a row of that player's own.
constexpr int kSignedInUid = 777;

// Each test asks the stage for a state of the catalogue by layout and name, then reads the built
// layer to see that it shows what the name promises. The states are built from the fake platform's
// answers and the saved progress, so the account below belongs to the set-up of every test here.
class GalleryStatesTest : public ::testing::Test {
protected:
    // The fresh process comes first, so that it can't wipe the answers set after it; the stage is
    // entered last, when the account is already in place.
    GalleryStatesTest() {
        menutest::freshProcess();
        PlatformFake::instance().setBool("PXIsAccountLoggin", true);
        PlatformFake::instance().setInt("PXGetCurrentCredit", 100);
        PlatformFake::instance().setText("PXGetMyUserDetailInfo", "{\"uid\":" + std::to_string(kSignedInUid) +
                                                                      ",\"nickname\":\"Ann\",\"credit\":100}");
        stage.enter("en", galleryShapes()[2]);  // 16:9
    }
    ~GalleryStatesTest() override { KRIosAndroid::destroyInstance(); }

    // The state `layout` `name` of the catalogue, shown; fails the test when it is not built.
    TovaEditorBaseLayer* show(const std::string& layout, const std::string& name) {
        // A state without a language belongs to both. The first match is shown, and a name that is
        // not in the catalogue fails the test instead of passing unseen.
        for (const GalleryState& state : galleryStates())
            if (state.layout == layout && state.state == name && (state.language.empty() || state.language == "en")) {
                TovaEditorBaseLayer* shown = stage.show(state);
                EXPECT_NE(shown, nullptr) << layout << " " << name;
                return shown;
            }
        ADD_FAILURE() << "no state " << layout << " " << name;
        return nullptr;
    }

    // A missing layer or label comes back as a readable text, so the comparison fails with the key
    // in its message instead of crashing.
    static std::string text(TovaEditorBaseLayer* layer, const char* key) {
        eng::Label* label = layer ? layer->getLabelByKey(key) : nullptr;
        return label ? label->getString() : "<no label " + std::string(key) + ">";
    }

    // `sprite` picks the list to search: pictures by default, layers when false. A missing node
    // counts as not shown. Unlike text(), this needs a layer that is not null, so callers assert
    // it first.
    static bool shown(TovaEditorBaseLayer* layer, const char* key, bool sprite = true) {
        eng::Node* node = sprite ? static_cast<eng::Node*>(layer->getSpriteByKey(key)) : layer->getLayerByKey(key);
        return node && node->isVisible();
    }

    // Declared before the stage, so it is built first and destroyed last: the stage has a running
    // engine for its whole life.
    mrtest::Harness harness;
    // The stage names a language and this hands it to the fake platform, where the game asks for
    // the device's language.
    GalleryStage stage{[](const std::string& language) { PlatformFake::instance().setText("PXGetLanguage", language); }};
};

TEST_F(GalleryStatesTest, TheOfferCardShowsTheSavedTaskAndItsDiscount) {
    // The card's countdown still runs after the state has settled: it did not run out and fall back.
    auto* task = dynamic_cast<KRPaperTips*>(show("PaperTips.xml", "task"));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->shownCard(), "task");
    EXPECT_GT(task->getRemaining(), 290.f);
    EXPECT_EQ(text(task, "task3"), "So far: 35 points");

    auto* discount = dynamic_cast<KRPaperTips*>(show("PaperTips.xml", "discount"));
    ASSERT_NE(discount, nullptr);
    EXPECT_EQ(discount->shownCard(), "discount");
    EXPECT_EQ(discount->getRoleInfo().id, gallerysamples::kGoldRole);
    EXPECT_EQ(text(discount, "discountCurPrice"), "50");  // a quarter of 200
}

TEST_F(GalleryStatesTest, TheRankListAndItsRowsAreBuilt) {
    for (const char* layout : {"RankPanel.xml", "RankUser.xml"}) {
        SCOPED_TRACE(layout);
        // One side is made a std::string so that the characters are compared; two plain literals
        // would compare their addresses. Both layouts are reached through the same panel, as the
        // rows are part of the list.
        auto* panel = dynamic_cast<KRRankPanel*>(show(layout, layout == std::string("RankPanel.xml") ? "list" : "rows"));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isListShown());
        ASSERT_EQ(panel->getRows().size(), 10u);
        // The signed-in player's own row, with its countdown.
        EXPECT_EQ(panel->getMyRank(), 4);
        // Ranks count from 1 and rows from 0, so rank 4 is row 3.
        EXPECT_TRUE(panel->getRows()[3]->isOwnRow());
    }
}

TEST_F(GalleryStatesTest, TheRankRulesShowTheAnsweredRewardsAndTimes) {
    TovaEditorBaseLayer* rules = show("RankRules_EN.xml", "rules");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(text(rules, "curPXDay"), "30");
    EXPECT_EQ(text(rules, "targetPXWeek"), "500");
    for (const char* key : {"dayDesc", "week1Desc", "week2Desc"}) {
        const std::string line = text(rules, key);
        // A percent sign left in the line would be a placeholder that no value was put into.
        EXPECT_EQ(line.find('%'), std::string::npos) << key << ": " << line;
    }
}

TEST_F(GalleryStatesTest, TheRewardNoticesComeFromTheAwardAnswer) {
    TovaEditorBaseLayer* weekly = show("RankWeekPanel.xml", "weekly-reward");
    ASSERT_NE(weekly, nullptr);
    // The notice hangs on the rank panel that opened it, so the panel is reached through the
    // parent.
    auto* panel = dynamic_cast<KRRankPanel*>(weekly->getParent());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isListShown()) << "the list waits behind the weekly notice";
    EXPECT_NE(show("ScoreException.xml", "score-zero"), nullptr);
}

TEST_F(GalleryStatesTest, TheCreditPurchaseShowsACreditPrice) {
    // Checks the sample first: if the catalogue priced this role in gold, the dialog below would
    // rightly show the other panel.
    const RoleInfo* role = TovaRole::getRoleInfo(gallerysamples::kCreditRole);
    ASSERT_NE(role, nullptr);
    ASSERT_EQ(role->target, RoleTarget::PXCredits);
    TovaEditorBaseLayer* dialog = show("BuyDlg.xml", "credits");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shown(dialog, "pxPanel", false));
    EXPECT_FALSE(shown(dialog, "goldPanel", false));
    EXPECT_EQ(text(dialog, "pxNum"), std::to_string(role->price));
}

TEST_F(GalleryStatesTest, TheShortPurchaseAsksMoreGoldThanThePlayerHolds) {
    TovaEditorBaseLayer* dialog = show("BuyDlg.xml", "gold-short");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shown(dialog, "goldPanel", false));
    const RoleInfo* role = TovaRole::getRoleInfo(gallerysamples::kGoldRole);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(text(dialog, "goldNum"), std::to_string(role->price));
    // Ten times what the player holds, so a small change of the price can't turn this into a
    // purchase that succeeds.
    EXPECT_GT(role->price, 10 * gallerysamples::kShortGold);
    // White is the untinted colour, so any other means the button is tinted.
    EXPECT_FALSE(dialog->getBtnByKey("okBtn")->getColor() == eng::Color3B::white()) << "drawn as not affordable";
}

TEST_F(GalleryStatesTest, TheReviveOfferShowsItsPrice) {
    TovaEditorBaseLayer* revive = show("Revive.xml", "offer");
    ASSERT_NE(revive, nullptr);
    // If the label were missing, its text would not be a number and stoi would throw, which fails
    // the test as well.
    EXPECT_GT(std::stoi(text(revive, "px4")), 0);
    // The credit given in the fixture's constructor.
    EXPECT_EQ(text(revive, "PX"), "100");
}

TEST_F(GalleryStatesTest, TheRoleCellsShowLockedPricedAndChosenRoles) {
    auto* panel = dynamic_cast<KRSelectRolePanel*>(show("Hero.xml", "cells"));
    ASSERT_NE(panel, nullptr);
    // The cache hands out one shared frame per name, so the cards' frames can be compared with
    // this one by pointer.
    eng::SpriteFrame* chosen = eng::SpriteFrameCache::instance().getSpriteFrameByName("PX/Challenge_Select.png");
    ASSERT_NE(chosen, nullptr);
    struct Cell {
        int id;
        const char* mark;  // the picture that must show
    } cells[] = {{7, "free"}, {8, "free"}, {9, "free"}, {10, "gold"}, {18, "PX"}};
    // The marks are turned into world coordinates below to be compared with this band; a mark may
    // be visible and still lie outside it, scrolled away.
    const eng::Rect band = panel->getClipRect();
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.id);
        KRSelectRole* card = panel->getCard(c.id);
        ASSERT_NE(card, nullptr);
        eng::Sprite* mark = card->getSpriteByKey(c.mark);
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->isVisible());
        // Where the list band shows it.
        const eng::Vec2 at = mark->getParent()->convertToWorldSpace(mark->getPosition());
        EXPECT_TRUE(band.containsPoint(at)) << at.x << ", " << at.y;
        // Must hold both ways: role 9 has the chosen picture, and the other cards, though 7 and 8
        // use the same "free" sprite, must not.
        EXPECT_EQ(mark->getSpriteFrame() == chosen, c.id == 9);
    }
    EXPECT_EQ(panel->getSelectedId(), 9);
}

}  // namespace

// The two overrides lie 3600 s apart. Showing a state has to set the clock to a moment of its own;
// if it kept the caller's time, the two readings would differ by that hour.
TEST_F(GalleryStatesTest, EveryStateIsShownAtTheSameMomentWhateverTheTimeOfTheRun) {
    // Countdowns (the gift's, the offer cards') read the clock: two gallery runs an hour apart
    // must show every state at the same moment to draw the same pictures.
    eng::Clock::setOverride(1'800'000'000);
    ASSERT_NE(show(KRGiftPanel::kLayoutName, "waiting"), nullptr);
    // Read after the state is shown, so this is the stage's moment and not the override above.
    const eng::Clock::Seconds first = eng::Clock::now();
    eng::Clock::setOverride(1'800'003'600);
    ASSERT_NE(show(KRGiftPanel::kLayoutName, "waiting"), nullptr);
    EXPECT_EQ(eng::Clock::now(), first);
}
