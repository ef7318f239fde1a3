// The rendered layout check: every screen state of the gallery's catalogue, in both languages
// and at every phone shape, and the check itself on small hand-made layers.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/gallery/GalleryCatalogue.h"
#include "desktop/gallery/GalleryStage.h"
#include "desktop/gallery/LayoutAllowList.h"
#include "desktop/gallery/LayoutCheck.h"
#include "desktop/gallery/TextContrast.h"
#include "desktop/gallery/TextWrapCheck.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "platform/KRIosAndroid.h"
#include "testing/fakes/PlatformFake.h"
#include "tests/game/screens/MenuTestSupport.h"
#include "testing/Harness.h"
#include "testing/Sanitized.h"
#include "ui/TovaEditorBaseLayer.h"

namespace {

using menutest::freshProcess;

// The sanitizer build (unoptimised) walks one shape per language: the walking code is the same
// at every shape, and the optimised build checks them all.
using mrtest::kSanitized;

// One run of the whole catalogue. `shape` is an index into galleryShapes() and must be within it.
struct Case {
    std::string language;
    size_t shape;
};

// GoogleTest finds this by its name and parameter type and prints a failing case as language and
// shape instead of raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.language << " " << galleryShapes()[c.shape].name; }

// Called while the tests are registered, before any fixture exists, so the two lists it reads must
// not need a running engine.
std::vector<Case> everyLanguageAndShape() {
    std::vector<Case> cases;
    for (const std::string& language : galleryLanguages())
        for (size_t shape = 0; shape < galleryShapes().size(); ++shape) cases.push_back({language, shape});
    return cases;
}

// Gives each language and shape a fresh process with a signed-in account. The test walks all
// states inside one such process, so they follow one another on the same stage instead of each
// starting anew.
class EveryStateTest : public ::testing::TestWithParam<Case> {
protected:
    EveryStateTest() {
        freshProcess();
        // Signed in with credits, as the desktop's platform starts, so that the markers, the
        // credit counters and the signed-in offers are drawn too.
        PlatformFake::instance().setBool("PXIsAccountLoggin", true);
        PlatformFake::instance().setInt("PXGetCurrentCredit", 100);
        // A signed-in user, so that the rank list has the player's own row.
        PlatformFake::instance().setText("PXGetMyUserDetailInfo", R"({"uid":777,"nickname":"Ann","credit":100})");
    }
    ~EveryStateTest() override { KRIosAndroid::destroyInstance(); }
    mrtest::Harness harness;
};

TEST_P(EveryStateTest, PassesTheLayoutCheck) {
    const Case& c = GetParam();
    const GalleryShape& shape = galleryShapes()[c.shape];
    // Skips by the shape's name, not its index, so a new order of the shapes changes nothing; a
    // renamed 16x9 would leave the sanitizer build with no case at all.
    if (kSanitized && std::string(shape.name) != "16x9") GTEST_SKIP() << "the sanitizer build walks 16:9 only";
    GalleryStage stage([](const std::string& language) { PlatformFake::instance().setText("PXGetLanguage", language); });
    stage.enter(c.language, shape);
    // Findings are gathered and reported once at the end, so one run lists the faults of all
    // states and not just the first.
    std::string failures;
    size_t checked = 0;
    for (const GalleryState& state : galleryStates()) {
        // An empty language means the state exists in both.
        if (!state.language.empty() && state.language != c.language) continue;
        const std::string name = state.layout + " " + state.state;
        TovaEditorBaseLayer* root = stage.show(state);
        if (!root) {
            // A state that can't be built is a failure of its own, but the walk goes on to the
            // rest.
            failures += "not built: " + name + "\n";
            continue;
        }
        ++checked;
        for (const LayoutFinding& finding : checkLayout(root))
            failures += describeFinding(finding, name, c.language, shape.name) + "\n";
    }
    // Without this floor an empty catalogue, or a filter that drops too much, would pass with
    // nothing checked.
    EXPECT_GT(checked, 60u);
    EXPECT_TRUE(failures.empty()) << failures;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndShapes, EveryStateTest, ::testing::ValuesIn(everyLanguageAndShape()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The names must differ between the cases; language and shape
                             // together see to that.
                             std::string name = info.param.language + "_" + galleryShapes()[info.param.shape].name;
                             // Test names may hold only letters, digits and underscores, so a
                             // shape called 1.5x1 would become 1_5x1.
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

// ---- The check itself, on hand-made layers ----

// A layer of no layout with pictures, buttons and labels placed by hand.
class HandMadeLayer : public TovaEditorBaseLayer {
public:
    // No such layout is read; the name only turns up again in the findings as the layout they
    // belong to.
    HandMadeLayer() : TovaEditorBaseLayer("HandMade.xml", PassThrough) {}
    static HandMadeLayer* create() { return eng::initAutoreleased(new HandMadeLayer()); }

    // A dark translucent plate, or a yellow coin.
    eng::Sprite* picture(const std::string& key, eng::Vec2 at, eng::Size size, bool button = false,
                         const char* frame = "MenuCommon/plate.png") {
        // The frame must already be in the cache, which the fixture's constructor takes care of.
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(sprite, nullptr);
        const eng::Size own = sprite->getContentSize();
        // Scaled from the frame's own size, so the drawn box has exactly the size asked for and
        // the tests can reckon with whole numbers.
        sprite->setScale(size.width / own.width, size.height / own.height);
        sprite->setPosition(at);
        addChild(sprite);
        // Registered in one list only. It decides which rules apply: touch size and touch distance
        // are for buttons.
        if (button) addBtn(sprite, key);
        else addSprite(sprite, key);
        return sprite;
    }

    eng::Label* label(const std::string& key, const std::string& text, eng::Vec2 at, eng::Color3B color,
                      float size = 30.f) {
        eng::Label* l = eng::Label::createWithSystemFont(text, "", size);
        l->setColor(color);
        l->setPosition(at);
        // Above the pictures, which are added at 0, so a label is drawn over its card whichever
        // was added first.
        addChild(l, 1);
        addLabel(l, key);
        return l;
    }
};

// Each test places elements by hand on an empty layer over a filled backdrop, then runs the check
// on that layer. As the backdrop and the layer alone give no findings, whatever is reported comes
// from what the test placed.
class LayoutCheckRulesTest : public ::testing::Test {
protected:
    LayoutCheckRulesTest() {
        freshProcess();
        // The atlas with the plate and the coin that picture() draws.
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("GameImage/game6.plist", "GameImage/game6.pvr.ccz");
        // An opaque backdrop, as the game scene's, so the frame is filled.
        backdrop = eng::LayerColor::create(eng::Color4B(200, 230, 250, 255));
        harness.scene()->addChild(backdrop, -1);
        layer = HandMadeLayer::create();
        harness.scene()->addChild(layer);
        harness.step();
    }

    std::vector<std::string> kinds() {
        std::vector<std::string> list;
        for (const LayoutFinding& f : checkLayout(layer))
            list.push_back(findingKindName(f.kind) + (" " + f.key) + "/" + f.other);
        return list;
    }

    mrtest::Harness harness;
    eng::LayerColor* backdrop = nullptr;
    HandMadeLayer* layer = nullptr;
    const eng::Color3B dark{20, 20, 20};
};

TEST_F(LayoutCheckRulesTest, AWellPlacedLayerHasNoFindings) {
    layer->picture("card", {400, 300}, {400, 200}, false, "MenuCommon/coin.png");
    layer->label("title", "Title", {400, 330}, dark);
    // The buttons cover x 340 to 460 and 495 to 585, so 35 lie between them, and both are 90 high.
    // They and the title lie wholly inside the card (x 200 to 600, y 200 to 400), which is not the
    // partial overlap the check reports.
    layer->picture("ok", {400, 250}, {120, 90}, true);
    layer->picture("close", {540, 250}, {90, 90}, true);
    EXPECT_EQ(kinds(), std::vector<std::string>{});
}

TEST_F(LayoutCheckRulesTest, EachRuleReportsTheElementsItConcerns) {
    // One layout with one fault. `expected` has to be among the findings; others may be there too,
    // as a misplaced element can break several rules at once.
    struct Row {
        const char* what;
        std::function<void(HandMadeLayer&)> build;
        std::string expected;
    };
    const eng::Color3B dark{20, 20, 20};
    const std::vector<Row> rows = {
        {"a label wider than the button it stands on",
         [&](HandMadeLayer& l) {
             l.picture("accept", {400, 300}, {100, 90}, true);
             l.label("acceptText", "Accept the challenge", {400, 300}, dark);
         },
         "text-fit acceptText/accept"},
        {"a label taller than its own set size",
         [&](HandMadeLayer& l) { l.label("clock", "11:58", {400, 300}, dark, 40.f)->setDimensions(100.f, 20.f); },
         "text-fit clock/"},
        {"two labels on top of each other",
         [&](HandMadeLayer& l) {
             // The centres are only 20 apart, less than half the width of either word, so the
             // boxes cross.
             l.label("accept", "Accept", {400, 300}, dark);
             l.label("view", "View", {420, 300}, dark);
         },
         "overlap accept/view"},
        {"a picture over a text",
         [&](HandMadeLayer& l) {
             l.label("text", "Not enough gold", {400, 300}, dark);
             // Raised above the labels' order of 1; below them it would be a plain background,
             // which is allowed.
             l.picture("coin", {400, 300}, {40, 40})->setLocalZOrder(5);
         },
         "overlap text/coin"},
        {"two pictures partly over each other",
         [&](HandMadeLayer& l) {
             // The card reaches to x 550 and the plate covers 510 to 610: 40 of it lie on the card
             // and 60 stick out. Wholly inside, it would count as placed on the card.
             l.picture("scoreCard", {400, 300}, {300, 200});
             l.picture("goldPlate", {560, 300}, {100, 60});
         },
         "overlap scoreCard/goldPlate"},
        {"two buttons whose touch areas meet",
         [&](HandMadeLayer& l) {
             // With centres 85 apart and widths of 90, the areas cover 355 to 445 and 440 to 530
             // and share 5.
             l.picture("closeBtn", {400, 300}, {90, 90}, true);
             l.picture("rankBtn", {485, 300}, {90, 90}, true);
         },
         "touch-overlap closeBtn/rankBtn"},
        {"a picture past the screen's edge",
         [&](HandMadeLayer& l) { l.picture("adPanel", {20, 300}, {200, 100}); },
         "off-screen adPanel/"},
        {"white text on a yellow coin",
         [&](HandMadeLayer& l) {
             l.picture("coin", {400, 300}, {300, 300}, false, "MenuCommon/coin.png");
             l.label("price", "300", {400, 300}, {255, 255, 255});
         },
         "contrast price/"},
        {"a small button", [&](HandMadeLayer& l) { l.picture("closeBtn", {400, 300}, {60, 60}, true); },
         "touch-target closeBtn/"},
        {"a dimming layer as wide as the design, not the screen",
         [&](HandMadeLayer& l) {
             // 20 short of the visible width, so a strip at the edge stays undimmed.
             const eng::Size visible = eng::Director::instance().getVisibleSize();
             l.addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), visible.width - 20.f, visible.height));
         },
         "unfilled <colour layer>/"},
    };
    for (const Row& row : rows) {
        // A new layer for each row, or the elements of earlier rows would add their own findings.
        layer->removeFromParent();
        layer = HandMadeLayer::create();
        harness.scene()->addChild(layer);
        row.build(*layer);
        // One frame is run so that the check sees the layer as it is drawn.
        harness.step();
        const std::vector<std::string> found = kinds();
        // Only for the message: shows what was found instead of the expected finding.
        std::string all;
        for (const std::string& f : found) all += f + "; ";
        EXPECT_NE(std::find(found.begin(), found.end(), row.expected), found.end()) << row.what << ": " << all;
    }
}

TEST_F(LayoutCheckRulesTest, ABackdropNarrowerThanTheScreenLeavesAnUnpaintedBand) {
    const eng::Size visible = eng::Director::instance().getVisibleSize();
    // The backdrop starts at x 0, so the bare band is the last 40 columns and begins at the
    // visible width less 40.
    backdrop->setContentSize(eng::Size(visible.width - 40.f, visible.height));
    harness.step();
    const std::vector<LayoutFinding> findings = checkLayout(layer);
    ASSERT_EQ(findings.size(), 2u);  // the band, and the backdrop short of the edge
    EXPECT_EQ(findings[0].kind, FindingKind::Unfilled);
    // 40 columns times the visible height gives the number of unpainted pixels; the message is
    // built from the live size, since that depends on the shape.
    const std::string band = "the scene leaves " + std::to_string(40 * int(visible.height)) + " pixels in x " +
                             std::to_string(int(visible.width) - 40);
    // rfind with position 0 only tries the start, so this asks whether the detail begins with the
    // text; what follows is left open.
    EXPECT_EQ(findings[0].detail.rfind(band, 0), 0u) << findings[0].detail;
    EXPECT_EQ(findings[1].key, "<colour layer>");
}

TEST_F(LayoutCheckRulesTest, FindingsNameLayoutKeyStateLanguageAndShape) {
    // 60 x 60 is too small to touch and breaks no other rule, which gives the single finding
    // needed here.
    layer->picture("closeBtn", {400, 300}, {60, 60}, true);
    const std::vector<LayoutFinding> findings = checkLayout(layer);
    ASSERT_EQ(findings.size(), 1u);
    const std::string text = describeFinding(findings[0], "Prompt.xml shake", "zh", "4x3");
    // The layout's name comes from the layer that was checked, while state, language and shape are
    // handed in by the caller.
    EXPECT_EQ(text.rfind("touch-target HandMade.xml closeBtn in Prompt.xml shake, zh, 4x3: ", 0), 0u) << text;
}

// The wrapping check, on layouts made as the label makes them and on ones broken by hand.
class WrapMetrics : public eng::GlyphMetrics {
public:
    // Every character has a glyph 10 wide and no kerning, so a line's width is simply ten times
    // its number of characters.
    bool hasGlyph(char32_t) override { return true; }
    float advance(char32_t) override { return 10.f; }
    float kerning(char32_t, char32_t) override { return 0.f; }
};

TEST(TextWrapCheckTest, FindsWordsBrokenThatWouldFitAndLeadingSpaces) {
    WrapMetrics metrics;
    // With a width of 0 the text stays on one line, which the two hand-broken layouts below start
    // from.
    const auto laid = [&](const char* text, float width) { return eng::layoutText(eng::utf8ToCodePoints(text), metrics, width); };
    // As laid out: wrapped at spaces, a too-long word broken, Chinese between characters.
    EXPECT_EQ(wrapFault(laid("Tap to hop over every stone", 170.f), 170.f), "");
    // 16 letters need 160, more than the whole line of 80, so breaking the word can't be avoided
    // and is no fault.
    EXPECT_EQ(wrapFault(laid("Unbreakablewords", 80.f), 80.f), "");
    EXPECT_EQ(wrapFault(laid("跳过每一块石头收集金币", 50.f), 50.f), "");

    // "over e" / "very": the word fits a line of its own.
    eng::TextLayout broken = laid("Tap to hop over every stone", 0.f);
    // The 17 characters of "Tap to hop over e", which stay on the first line.
    const float widthBefore = 10.f * 17;
    // `source` is the index of the character in the text. From 17 on the glyphs move to the second
    // line and back to its left edge; the 10 that remain, "very stone", make the width of 100.
    for (eng::PlacedGlyph& g : broken.glyphs)
        if (g.source >= 17) {
            g.line = 1;
            g.x -= widthBefore;
            g.end -= widthBefore;
        }
    broken.lineWidths = {widthBefore, 10.f * 10};
    // "every" needs 50 and the line has 170, so it should have moved down whole.
    EXPECT_NE(wrapFault(broken, 170.f).find("\"every\" is broken"), std::string::npos) << wrapFault(broken, 170.f);

    // " every stone": the next line starts with the space it wrapped at.
    eng::TextLayout leading = laid("Tap to hop over every stone", 0.f);
    // Index 15 is the space after "over": it goes down with " every stone", 12 characters and so
    // 120 wide, and 150 stay above.
    for (eng::PlacedGlyph& g : leading.glyphs)
        if (g.source >= 15) g.line = 1;
    leading.lineWidths = {150.f, 120.f};
    EXPECT_EQ(wrapFault(leading, 160.f), "line 2 starts with a space");
}

TEST(TextContrastTest, FollowsTheWcagFormula) {
    // The ratio is (lighter + 0.05) / (darker + 0.05): 1.05 / 0.05 = 21 for white on black, the
    // highest there is, and 1 for equal colours, the lowest.
    EXPECT_NEAR(contrastRatio({0, 0, 0, 255}, {255, 255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio({255, 255, 255, 255}, {255, 255, 255, 255}), 1.0, 1e-9);
    // #777 on white is the usual example of just under 4.5:1.
    EXPECT_NEAR(contrastRatio({0x77, 0x77, 0x77, 255}, {255, 255, 255, 255}), 4.48, 0.01);
}

// Guards the list of accepted findings, so that it can't grow into a way round the check.
TEST(LayoutAllowListTest, EveryLineNamesOnePairAndSaysWhy) {
    for (const AllowedFinding& a : allowedFindings()) {
        // More than ten characters, so an empty or one-word reason fails.
        EXPECT_GT(std::string(a.reason).size(), 10u) << a.layout << " " << a.key;
        EXPECT_NE(std::string(a.layout).find(".xml"), std::string::npos) << a.layout;
        // No wildcards: a line with a star could hide findings that nobody has looked at.
        for (const char* field : {a.layout, a.key, a.other})
            EXPECT_EQ(std::string(field).find('*'), std::string::npos) << a.layout << " " << a.key << " " << a.other;
        // A reason that begins with "open" would mark a fault put off, not one accepted.
        EXPECT_EQ(std::string(a.reason).rfind("open", 0), std::string::npos) << "no line is parked: " << a.reason;
    }
}

}  // namespace
