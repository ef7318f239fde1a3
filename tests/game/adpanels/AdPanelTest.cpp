// The platform's advertisement panels: descriptions in three lines, the pictures asked for and
// where they go, touching a game, fitting the screen, and records too short to show.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/KRAD1.h"
#include "ads/KRAD2.h"
#include "ads/KRExtensionHelper.h"
#include "app/KRTextHelpers.h"
#include "engine/nodes/Layer.h"
#include "engine/text/Utf8.h"
#include "tests/game/dialogs/ScreenTestSupport.h"

namespace {

// The ids 11 and 22 come back as the strings "11" and "22" when a game is opened, and no two URLs
// are alike, so a list of requests tells which picture was asked for and in what order.
PXAdsData twoGames() {
    PXAdsData ads;
    ads.platforms = {{"http://px/platform.png"}};
    ads.games = {{11, "Jump", "http://px/icon11.png", "A short one.", "http://px/pic11.png"},
                 {22, "Fly", "http://px/icon22.png", "Another.", "http://px/pic22.png"}};
    return ads;
}

// Measures with a real label at the font size of the descriptions, so the limits below are checked
// against the width the text engine gives and not against a character count.
float widthOf(const std::string& text) {
    return eng::Label::createWithSystemFont(text, "", float(adpanel::kDescFontSize))->getContentSize().width;
}

// Shows panels on the opener screen and reads the fake platform's call record. Requests and opened
// games pile up over the whole test, so a test that shows several panels has to compare with the
// count taken before.
class AdPanelTest : public screentest::ScreenTest {
protected:
    explicit AdPanelTest(const mrtest::Harness::Options& options = {}) : ScreenTest(options) {}
    // This body runs before the members and the base class are destroyed, so the panels in `kept`
    // and the harness still exist while the answers are handled. The helper that holds the waiting
    // sprites is shared by the tests, and sprites left in it would spoil the next pendingCount().
    ~AdPanelTest() override {
        // Answer every picture still loading, so no sprite waits past the test.
        for (const auto& call : fake().callsTo("PXAsyncLoadURLImage"))
            KRAndroidCpp::toIns()->PXAsyncLoadURLImageCallback(std::stoi(call.args.at(0)), false, "", call.args.at(1));
        // One more frame, so that the answers just handed over are dealt with while the harness
        // still runs.
        harness.step();
    }
    // Takes the result of create() as it is: null is passed back without being added, so the
    // caller can check for a refusal or a panel in the same way.
    template <class T>
    T* show(T* panel) {
        if (panel) {
            opener->addChild(panel, 9999);
            kept.emplace_back(panel);
        }
        // The frame also empties the autorelease pool. From here on the panel lives by its parent
        // and by `kept`, which lets a test ask a closed panel for its parent.
        harness.step();
        return panel;
    }
    std::vector<eng::RefPtr<TovaEditorBaseLayer>> kept;  // the panels shown, held past their removal
    // Argument 1 of the request is the URL and argument 0 its id. The URLs come in the order of
    // the calls, and the tests compare that order too.
    std::vector<std::string> requestedPictures() {
        std::vector<std::string> urls;
        for (const auto& call : fake().callsTo("PXAsyncLoadURLImage")) urls.push_back(call.args.at(1));
        return urls;
    }
    // The ids arrive as text because the bridge call is recorded with string arguments.
    std::vector<std::string> gamesOpened() {
        std::vector<std::string> ids;
        for (const auto& call : fake().callsTo("PXGotoGame")) ids.push_back(call.args.at(0));
        return ids;
    }
};

// The result has three entries however short the text is. The unused ones are empty strings, so a
// panel can fill its three labels without asking how many lines there are.
TEST_F(AdPanelTest, DescriptionThatFitsTakesTheFirstLineOnly) {
    const auto lines = adpanel::splitDescription("A short one.");
    EXPECT_EQ(lines, (std::array<std::string, 3>{"A short one.", "", ""}));
    EXPECT_EQ(adpanel::splitDescription(""), (std::array<std::string, 3>{"", "", ""}));
}

TEST_F(AdPanelTest, LongDescriptionWrapsAtWordsAndEndsWithDots) {
    // Has to be too long for three lines of kDescWidth, otherwise the last line would carry no
    // dots and the checks on it would fail.
    const std::string text =
        "Leap across the endless river of stones, collect the gold and unlock a hundred heroes on your way "
        "to the top of the weekly ranking, then challenge your friends to beat your best score ever.";
    const auto lines = adpanel::splitDescription(text);
    for (const std::string& line : lines) {
        EXPECT_LE(widthOf(line), float(adpanel::kDescWidth)) << line;
        // An assertion and not an expectation, because front() and back() on an empty string are
        // undefined.
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
    }
    // Whole words: the lines joined by the spaces they wrapped at are the text's beginning.
    const std::string joined = lines[0] + " " + lines[1] + " ";
    // rfind(x, 0) can match at position 0 only, so a result of 0 means that the text begins with
    // x. The spaces put in by `joined` stand for the ones dropped at the two breaks.
    EXPECT_EQ(text.rfind(joined, 0), 0u) << joined;
    // Line 1 is as long as fits: its next word would not.
    const std::string after = text.substr(lines[0].size() + 1);
    EXPECT_GT(widthOf(lines[0] + " " + after.substr(0, after.find(' '))), float(adpanel::kDescWidth));
    // Guards the subtraction below: with fewer than three characters the unsigned size() - 3 would
    // wrap round to a huge position.
    ASSERT_GE(lines[2].size(), 3u);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 3), "...");
    EXPECT_EQ(text.rfind(joined + lines[2].substr(0, lines[2].size() - 3), 0), 0u);
}

TEST_F(AdPanelTest, OnlyAWordWiderThanTheLineIsBrokenInside) {
    const std::string word = "Supercalifragilisticexpialidociousnessitude";
    // If the word fitted on one line nothing would have to be broken, and the checks below would
    // say nothing about breaking.
    ASSERT_GT(widthOf(word), float(adpanel::kDescWidth));
    const auto lines = adpanel::splitDescription("Hop " + word + " now");
    EXPECT_EQ(lines[0], "Hop");
    EXPECT_EQ(word.rfind(lines[1], 0), 0u) << lines[1];
    EXPECT_LT(lines[1].size(), word.size());
    EXPECT_EQ(lines[2].rfind(word.substr(lines[1].size(), 4), 0), 0u) << "the word goes on in line 3: " << lines[2];
}

// The text has no spaces at all, so wrapping at words alone would find no place to break it.
TEST_F(AdPanelTest, LinesBreakBetweenCharactersOfChineseText) {
    std::string text;
    // Eight characters of three UTF-8 bytes each, 40 times: 320 characters in 960 bytes, far more
    // than three lines hold.
    for (int i = 0; i < 40; ++i) text += "跳跃石头收集金币";
    const auto lines = adpanel::splitDescription(text);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty());
        // A line cut inside a character would begin or end with stray bytes, and cleaning it would
        // then give a different string.
        EXPECT_EQ(eng::sanitizeUtf8(line), line) << "no character cut in two";
    }
    // The lines are joined without a space here, because a break between two characters drops
    // nothing from the text.
    EXPECT_EQ(text.rfind(lines[0] + lines[1], 0), 0u);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 3), "...");
}

TEST_F(AdPanelTest, GamePanelLoadsEachGamesPictureOverItsButton) {
    KRAD1* panel = show(KRAD1::create(twoGames()));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getSwallow(), SwallowAll);
    // One request per game, in the order of the records, and for the large picture; this panel
    // does not ask for the icons or the platform picture.
    EXPECT_EQ(requestedPictures(), (std::vector<std::string>{"http://px/pic11.png", "http://px/pic22.png"}));
    for (int game : {0, 1}) {
        SCOPED_TRACE(game);
        // The first digit of a key is the game and the second tells its two buttons apart, so game
        // 1 has iconBtn10 and iconBtn11.
        eng::Sprite* button = panel->getBtnByKey(game == 0 ? "iconBtn00" : "iconBtn10");
        eng::Sprite* picture = panel->getPictureSprite(game);
        ASSERT_NE(picture, nullptr);
        // The positions below can be compared directly only because both nodes have the same
        // parent.
        EXPECT_EQ(picture->getParent(), button->getParent());
        EXPECT_EQ(picture->getPosition(), button->getPosition());
        EXPECT_EQ(picture->getLocalZOrder(), button->getLocalZOrder());
        EXPECT_EQ(picture->getContentSize(),
                  eng::Size(button->getContentSize().width - 8, button->getContentSize().height - 8));
    }
    // Label keys are built the same way, with the game first and the line second: desc02 is the
    // third line of game 0, left empty by a description that fits on one.
    EXPECT_EQ(panel->getLabelByKey("desc01")->getString(), "A short one.");
    EXPECT_EQ(panel->getLabelByKey("desc02")->getString(), "");
    EXPECT_EQ(panel->getLabelByKey("desc10")->getString(), "Another.");
}

TEST_F(AdPanelTest, PlatformPanelLoadsThePlatformPictureAndTheGamesIcons) {
    KRAD2* panel = show(KRAD2::create(twoGames()));
    ASSERT_NE(panel, nullptr);
    // The platform picture is asked for first and then the icons in the order of the games; the
    // large game pictures are not loaded.
    EXPECT_EQ(requestedPictures(), (std::vector<std::string>{"http://px/platform.png", "http://px/icon11.png",
                                                             "http://px/icon22.png"}));
    eng::Sprite* slot = panel->getBtnByKey("pxBtn2");
    eng::Sprite* picture = panel->getPlatformSprite();
    ASSERT_NE(picture, nullptr);
    const eng::Size size = slot->getContentSize();
    // The picture is placed half a slot to the right of and above the slot's position, at twice
    // its size. A slot of 100 x 60 at (10, 20) gives a picture of 200 x 120 at (60, 50).
    EXPECT_EQ(picture->getPosition(), slot->getPosition() + eng::Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(picture->getContentSize(), eng::Size(size.width * 2, size.height * 2));
    EXPECT_EQ(picture->getParent(), slot->getParent());
    EXPECT_EQ(panel->getLabelByKey("desc00")->getString(), "A short one.");
    EXPECT_EQ(panel->getLabelByKey("desc10")->getString(), "Another.");
    // Nothing has been answered yet, so all three sprites wait. The helper is shared by the tests,
    // which makes this also a check that earlier ones left nothing behind.
    EXPECT_EQ(KRExtensionHelper::getInstance()->pendingCount(), 3u);
}

TEST_F(AdPanelTest, EitherButtonOfAGameOpensThatGameAndCloseRemovesThePanel) {
    for (int which : {1, 2}) {
        SCOPED_TRACE(which);
        // The cast gives both branches of the conditional a common pointer type; the two panel
        // classes do not convert to each other.
        TovaEditorBaseLayer* panel = which == 1 ? static_cast<TovaEditorBaseLayer*>(show(KRAD1::create(twoGames())))
                                                : show(KRAD2::create(twoGames()));
        // The record is not cleared between the rounds: the second one starts with the four
        // openings of the first.
        const size_t before = gamesOpened().size();
        // The click handler is called directly, without a touch. The close button has to come
        // last, as it ends the panel.
        for (const char* key : {"iconBtn00", "iconBtn01", "iconBtn10", "iconBtn11", "closeBtn"})
            panel->clickBtnEnd(panel->getBtnByKey(key));
        const std::vector<std::string> opened = gamesOpened();
        EXPECT_EQ(std::vector<std::string>(opened.begin() + long(before), opened.end()),
                  (std::vector<std::string>{"11", "11", "22", "22"}));
        // Closing does not detach the panel inside its own click handler but with the next frame.
        // The reference in `kept` keeps the panel valid for the second look at its parent.
        EXPECT_EQ(panel->getParent(), opener) << "removed on the next step";
        harness.step();
        EXPECT_EQ(panel->getParent(), nullptr);
    }
}

// create() returns null for records it cannot show, and does so before asking for any picture. The
// refused panels are never added to a screen.
TEST_F(AdPanelTest, RecordsWithoutTwoGamesOrAPlatformPictureShowNoPanel) {
    PXAdsData one = twoGames();
    one.games.pop_back();
    EXPECT_EQ(KRAD1::create(one), nullptr);
    EXPECT_EQ(KRAD2::create(one), nullptr);
    EXPECT_EQ(KRAD1::create(PXAdsData{}), nullptr);
    PXAdsData noPlatform = twoGames();
    noPlatform.platforms.clear();
    EXPECT_EQ(KRAD2::create(noPlatform), nullptr);
    EXPECT_NE(show(KRAD1::create(noPlatform)), nullptr) << "the game panel needs no platform picture";
    // The refusal is logged with both counts, which tells which of the two conditions was not met.
    EXPECT_TRUE(harness.loggedContaining("AD2: 2 games and 0 platform pictures"));
    // The two requests are those of the one KRAD1 shown, so the four refused calls made none.
    EXPECT_EQ(fake().countOf("PXAsyncLoadURLImage"), 2u) << "only the panel shown asked for pictures";
}

// A screen size in pixels and the scale the panel should get on it; 1 means that the layout fits
// and is only centred.
struct FitCase {
    eng::Size frame;
    float scale;
};

class AdPanelFitTest : public AdPanelTest, public ::testing::WithParamInterface<FitCase> {
protected:
    // options() is static because it runs before the base class is built. googletest sets the
    // parameter before it constructs the fixture, so GetParam() can already be read there.
    AdPanelFitTest() : AdPanelTest(options()) {}
    static mrtest::Harness::Options options() {
        mrtest::Harness::Options o;
        o.frameSize = GetParam().frame;
        return o;
    }
};

TEST_P(AdPanelFitTest, PanelsAreCentredOrScaledToTheScreenWidthOverADimmedScreen) {
    const eng::Size win = eng::Director::instance().getWinSize();
    const float s = GetParam().scale;
    KRAD1* panel = show(KRAD1::create(twoGames()));
    // The size of the layout before scaling.
    const float w = panel->getDesc().width, h = panel->getDesc().height;
    EXPECT_NEAR(panel->getScale(), s, 1e-4);
    if (s == 1.f) {
        EXPECT_EQ(panel->getPosition(), eng::Vec2((win.width - w) / 2, (win.height - h) / 2));
    } else {
        // The panel shrinks about the middle of the window, which moves its left edge inwards by
        // win.width * (1 - s) / 2; the negative position takes that back. For a window 800 wide
        // and s = 800/820 the shift is 800 * (20/820) / 2, about 9.76.
        EXPECT_NEAR(panel->getPositionX(), -win.width * (1 - s) / 2, 1e-3);
        EXPECT_NEAR(panel->getPositionY(), (win.height - h) / 2, 1e-3);
    }
    // This sprite sits at height 512 and is lowered on a scaled panel only. With a window 640 high
    // and s = 800/820 it goes down by about 7.8, to 504.2.
    EXPECT_NEAR(panel->getSpriteByKey("whichOne")->getPositionY(), 512 - (s < 1 ? win.height * (1 - s) / 2 : 0), 1e-3);
    // The whole layout lies on the screen.
    const eng::Vec2 left = panel->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 right = panel->convertToWorldSpace(eng::Vec2(w, h));
    EXPECT_GE(left.x, -1e-3);
    EXPECT_LE(right.x, win.width + 1e-3);
    // So does its close button, whole.
    eng::Node* close = panel->getBtnByKey("closeBtn");
    // The box is given in the coordinates of the button's parent, so it is the parent that has to
    // convert its corners. Two opposite corners are enough for an upright box.
    const eng::Rect box = close->getBoundingBox();
    for (const eng::Vec2 corner : {box.origin, eng::Vec2(box.maxX(), box.maxY())}) {
        const eng::Vec2 at = close->getParent()->convertToWorldSpace(corner);
        EXPECT_TRUE(at.x >= 0 && at.x <= win.width && at.y >= 0 && at.y <= win.height) << at.x << ", " << at.y;
    }

    // Found by its type among the direct children, since the panel offers no key for it.
    eng::LayerColor* dim = nullptr;
    for (eng::Node* child : panel->getChildren())
        if (auto* layer = dynamic_cast<eng::LayerColor*>(child)) dim = layer;
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), adpanel::kDimZOrder);
    EXPECT_EQ(dim->getOpacity(), 204);
    EXPECT_EQ(dim->getColor(), eng::Color3B(40, 40, 40));
    // The layer is a child of the panel and moves and shrinks with it. Reaching from one window
    // left of and below the panel's origin to three windows beyond it, it still covers the screen
    // after the shift and the scaling.
    EXPECT_EQ(dim->getContentSize(), eng::Size(win.width * 4, win.height * 4));
    EXPECT_EQ(dim->getPosition(), eng::Vec2(-win.width, -win.height));

    KRAD2* platform = show(KRAD2::create(twoGames()));
    EXPECT_NEAR(platform->getScale(), s, 1e-4);
}

// Only the last screen, at 5:4 the narrowest in proportion, is too narrow for the layout; 4:3
// still shows it at full size.
INSTANTIATE_TEST_SUITE_P(Screens, AdPanelFitTest,
                         ::testing::Values(FitCase{eng::Size(1136, 640), 1.f}, FitCase{eng::Size(2340, 1080), 1.f},
                                           FitCase{eng::Size(1024, 768), 1.f},
                                           FitCase{eng::Size(1280, 1024), 800.f / 820.f}));

}  // namespace
