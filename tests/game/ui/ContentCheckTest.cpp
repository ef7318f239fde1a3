// Checks of the shipped content against the code that reads it: every layout described and
// readable without skipped rows, every screen built from its shipped layout without a lookup of
// a missing key, every text in both languages with the placeholders its caller fills.
//
// Screens add a row to kScreens (and texts to kTexts) when they are written.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/SaxParser.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/TovaParserXml.h"

namespace {

using uitest::UiTest;

// A key a screen looks up outside its construction (in a hook, a tick, an answer handler).
struct LaterKey {
    const char* registry;  // "armature", "label", "sprite", "9sprite", "btn", "particle", "layer"
    const char* key;
};

struct ScreenLayout {
    const char* screenClass;
    const char* layoutFile;
    // Builds the screen the way the game does; the test adds it to the running scene.
    std::function<eng::Node*()> build;
    std::vector<LaterKey> laterKeys;
};

const std::vector<ScreenLayout>& kScreens() {
    static const std::vector<ScreenLayout> screens = {
        {"TovaEditorBaseLayer (game scene backdrop)", "BG.xml", [] { return TovaEditorBaseLayer::create("BG.xml"); },
         {}},
    };
    return screens;
}

// Every text the code asks for, with the printf conversions it fills ("" for plain texts).
const std::map<std::string, std::string>& kTexts() {
    static const std::map<std::string, std::string> texts = {
        {"rewardBody", ""},        {"rewardAction", ""},      {"task1", "d"},
        {"task2", ""},             {"task3", "d"},            {"shareTitle", ""},
        {"shareContent", "d"},     {"videoTitle", ""},        {"videoContent", ""},
        {"time_h_m_s", "ddd"},     {"countdown", ""},         {"freshWeekTip1", ""},
        {"freshWeekTip2", ""},     {"CannotChallengeGuest", ""}, {"score0Content1", ""},
        {"score0Content2", ""},    {"shareChallenge", "s"},   {"manifestoLanguage", ""},
        {"timeout", ""},           {"challengeWin", ""},      {"challengeLose", ""},
        {"Received1", ""},         {"Received2", ""},
    };
    return texts;
}

// The printf conversions of `text` in order, one letter each ("d" for d and i); "%%" is none.
// Returns "?" for a conversion a caller could not fill safely.
std::string conversionsOf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            i = j;
            continue;
        }
        while (j < text.size() && std::string("-+ #0123456789.").find(text[j]) != std::string::npos) ++j;
        if (j >= text.size()) return out + "?";
        const char c = text[j];
        out += (c == 'd' || c == 'i') ? 'd' : (c == 's' || c == 'f') ? c : '?';
        i = j;
    }
    return out;
}

class ContentCheckTest : public UiTest {
protected:
    // Shipped files only (authored, then generated): nothing of the test's own content folder.
    void SetUp() override { eng::FileUtils::instance().setSearchPaths({MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR}); }
};

TEST(ContentConversionsTest, FindsPrintfConversions) {
    EXPECT_EQ(conversionsOf("%02d:%02d:%02d"), "ddd");
    EXPECT_EQ(conversionsOf("100%% of %s, %i"), "sd");
    EXPECT_EQ(conversionsOf("%n"), "?");
    EXPECT_EQ(conversionsOf("50%"), "?");
    EXPECT_EQ(conversionsOf("plain"), "");
}

TEST_F(ContentCheckTest, EveryDescribedLayoutReadsAndBuildsWithoutSkippedRows) {
    const auto& descs = TovaEditorConfig::getInstance()->getDescs();
    ASSERT_FALSE(descs.empty());
    for (const auto& [name, desc] : descs) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty()) << "a row of UIEditorDesc.xml has attributes before its name";
        EXPECT_GT(desc.width, 0.f);
        EXPECT_GT(desc.height, 0.f);
        EXPECT_TRUE(eng::FileUtils::instance().isFileExist("TovaEditor/" + name));
        ASSERT_EQ(TovaEditorConfig::getInstance()->getDatas().count(name), 1u) << "file missing or broken";
        harness.clearLog();
        TovaEditorBaseLayer* layer = TovaEditorBaseLayer::create(name);
        ASSERT_NE(layer, nullptr);
        harness.scene()->addChild(layer);
        for (const std::string& line : harness.logLines()) {
            EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
            EXPECT_NE(line.rfind("multi ", 0), 0u) << line;
        }
        for (const EditorData& row : TovaEditorConfig::getInstance()->getDataByName(name)) {
            EXPECT_NE(row.type, "Particle") << "particle rows are not built: " << row.key;
            EXPECT_NE(row.type, "xiaoguotu") << "effect rows are not built: " << row.key;
        }
        layer->removeFromParent();
    }
}

TEST_F(ContentCheckTest, EveryScreenFindsEveryKeyItLooksUp) {
    std::vector<std::string> misses;
    TovaEditorBaseLayer::setMissingKeyObserver(
        [&](const std::string& layout, const char* registry, const std::string& key) {
            misses.push_back(layout + ": " + registry + " \"" + key + "\"");
        });
    for (const ScreenLayout& screen : kScreens()) {
        SCOPED_TRACE(std::string(screen.screenClass) + " / " + screen.layoutFile);
        EXPECT_EQ(TovaEditorConfig::getInstance()->getDescs().count(screen.layoutFile), 1u)
            << "not listed in UIEditorDesc.xml";
        EXPECT_EQ(TovaEditorConfig::getInstance()->getDatas().count(screen.layoutFile), 1u)
            << "layout file missing or broken";
        misses.clear();
        eng::Node* node = screen.build();
        ASSERT_NE(node, nullptr);
        harness.scene()->addChild(node);
        harness.step(2);  // lookups made on entering and in the first frames count too
        auto* layer = dynamic_cast<TovaEditorBaseLayer*>(node);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLayoutName(), screen.layoutFile);
        for (const LaterKey& later : screen.laterKeys) {
            const std::string r = later.registry;
            if (r == "armature") layer->getArmatureByKey(later.key);
            else if (r == "label") layer->getLabelByKey(later.key);
            else if (r == "sprite") layer->getSpriteByKey(later.key);
            else if (r == "9sprite") layer->get9SpriteByKey(later.key);
            else if (r == "btn") layer->getBtnByKey(later.key);
            else if (r == "particle") layer->getParticleByKey(later.key);
            else if (r == "layer") layer->getLayerByKey(later.key);
            else ADD_FAILURE() << "unknown registry " << r;
        }
        EXPECT_TRUE(misses.empty()) << ::testing::PrintToString(misses);
        node->removeFromParent();
        harness.step();
    }
    TovaEditorBaseLayer::setMissingKeyObserver(nullptr);
}

TEST_F(ContentCheckTest, EveryTextExistsInBothLanguagesWithItsPlaceholders) {
    const auto& texts = TovaLanguage::getInstance()->getTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.count(""), 0u) << "a row of language.xml has attributes before its key";
    for (const auto& [key, conversions] : kTexts()) {
        SCOPED_TRACE(key);
        auto it = texts.find(key);
        ASSERT_NE(it, texts.end()) << "missing from language.xml";
        EXPECT_FALSE(it->second.cn.empty());
        EXPECT_FALSE(it->second.en.empty());
        EXPECT_EQ(conversionsOf(it->second.cn), conversions);
        EXPECT_EQ(conversionsOf(it->second.en), conversions);
    }
    // Texts nobody asks for yet must still be usable in both languages and plain or matched.
    for (const auto& [key, text] : texts) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(text.cn.empty());
        EXPECT_FALSE(text.en.empty());
        EXPECT_EQ(conversionsOf(text.cn), conversionsOf(text.en));
    }
}

}  // namespace
