// The shipped "param.xml": every key the game reads, each row with all five numbers, values
// inside their bounds, and a board the character can actually play on.
#include <cstring>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/ParamHelper.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SaxParser.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using uitest::UiTest;

const char* const kKeysReadByTheGame[] = {
    "s_smallTime", "s_largeTime", "s_padding",        "s_beginX",     "s_beginY",
    "s_playerX",   "s_playerY",   "s_smallHeightOffset", "s_largeHeightOffset", "s_tipsRevive",
    "s_scoreUpperLimit", "s_showADGold", "s_revivePX", "s_invitationPX", "s_requestTimeout",
};

// The attribute names of every ROW, by its id.
struct RawRows : eng::SaxDelegate {
    void startElement(void*, const char* name, const char** atts) override {
        if (std::strcmp(name, "ROW") != 0) return;
        std::string id;
        std::set<std::string> names;
        for (int i = 0; atts[i]; i += 2) {
            names.insert(atts[i]);
            if (std::strcmp(atts[i], "id") == 0) id = atts[i + 1];
        }
        ++count[id];
        attributes[id] = names;
    }
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
    std::map<std::string, std::set<std::string>> attributes;
    std::map<std::string, int> count;
};

class ShippedParamsTest : public UiTest {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setSearchPaths({MR_AUTHORED_ASSETS_DIR});
        ParamHelper::getInstance()->initParam();
    }
    static float value(const char* key) { return ParamHelper::getInstance()->getValueByKey(key); }
};

TEST_F(ShippedParamsTest, EveryKeyIsThereOnceWithAllFiveNumbers) {
    RawRows raw;
    eng::SaxParser parser;
    ASSERT_TRUE(parser.init("UTF-8"));
    parser.setDelegate(&raw);
    ASSERT_TRUE(parser.parse(eng::FileUtils::instance().fullPathForFilename("param.xml")));
    EXPECT_EQ(raw.count.count(""), 0u) << "a row without id";
    for (const auto& [id, n] : raw.count) EXPECT_EQ(n, 1) << id << " appears more than once";
    for (const char* key : kKeysReadByTheGame) {
        SCOPED_TRACE(key);
        ASSERT_EQ(raw.attributes.count(key), 1u);
        for (const char* field : {"value", "max", "min", "larger", "smaller", "desc"})
            EXPECT_EQ(raw.attributes[key].count(field), 1u) << field;
        const ParameAdjust& a = ParamHelper::getInstance()->getAdjustByKey(key);
        EXPECT_LE(a.min, value(key));
        EXPECT_LE(value(key), a.max);
        EXPECT_GT(a.larger, 0.f);
        EXPECT_GT(a.smaller, 0.f);
        EXPECT_LE(a.smaller, a.larger);
    }
}

TEST_F(ShippedParamsTest, TheBoardIsPlayable) {
    // The character on slot n stands over stone n, above it.
    EXPECT_EQ(value("s_playerX"), value("s_beginX"));
    EXPECT_GT(value("s_playerY"), value("s_beginY"));
    // Jumps take time, the large one at least as long, and both rise.
    EXPECT_GT(value("s_smallTime"), 0.f);
    EXPECT_GE(value("s_largeTime"), value("s_smallTime"));
    EXPECT_GT(value("s_smallHeightOffset"), 0.f);
    EXPECT_GT(value("s_largeHeightOffset"), value("s_smallHeightOffset"));
    // The character stands at slot 1 (x = s_playerX + s_padding); at least four stones ahead
    // are on screen on the narrowest (4:3, 853 points) screen, and the newest stone (9 slots
    // on) is created off screen on the widest (1386.7 points).
    const float standX = value("s_playerX") + value("s_padding");
    EXPECT_GE((853.f - standX) / value("s_padding"), 4.f);
    EXPECT_GT(value("s_beginX") + 10.f * value("s_padding") - value("s_padding"), 1386.7f);
    // A run is not cut short, and the jump arcs stay on the 640-point screen.
    EXPECT_GE(value("s_scoreUpperLimit"), 10000.f);
    EXPECT_LT(value("s_playerY") + value("s_largeHeightOffset") + 150.f, 640.f);
}

}  // namespace
