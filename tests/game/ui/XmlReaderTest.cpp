// The data-file reader: where rows go, how attribute texts convert, and what a bad file leaves.
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/game/ui/UiTestSupport.h"
#include "ui/AdapterPos.h"
#include "ui/TovaParserXml.h"
#include "ui/UnitType.h"
#include "ui/XmlValue.h"

namespace {

using uitest::UiTest;

// Tests that read files write them through `content` first and then let the reader fill the
// stores, which the base fixture has emptied before each test.
class XmlReaderTest : public UiTest {
protected:
    // Looks in the config store, not in the reader, because that is where parserWithFile leaves
    // the rows of a layout.
    const std::vector<EditorData>& rowsOf(const std::string& name) {
        return TovaEditorConfig::getInstance()->getDataByName(name);
    }
};

// A record is filed at its start tag, which puts b before the c nested inside it. The lower-case
// row element is not a record, so three rows remain.
TEST_F(XmlReaderTest, EveryRowElementIsARecordWhereverItSits) {
    content.write("TovaEditor/Loose.xml",
                  "<TABLE><ROW key=\"a\"/><group><ROW key=\"b\"><ROW key=\"c\"/></ROW></group>"
                  "<row key=\"lower\"/><ROWDATA/></TABLE>");
    auto reader = TovaParserXml::parserWithFile("Loose.xml", "TovaEditor/");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getFileName(), "Loose.xml");
    EXPECT_EQ(reader->getRootName(), "ROWDATA");  // the ROWDATA start records its name only
    const auto& rows = rowsOf("Loose.xml");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, "a");
    EXPECT_EQ(rows[1].key, "b");
    EXPECT_EQ(rows[2].key, "c");
}

// The second row carries an attribute the reader does not know and must come out the same as the
// bare one, so both go through the same checks.
TEST_F(XmlReaderTest, RowWithoutAttributesHasEveryDefault) {
    content.write("TovaEditor/Empty.xml", "<ROWDATA><ROW/><ROW unknown=\"7\"/></ROWDATA>");
    TovaParserXml::parserWithFile("Empty.xml", "TovaEditor/");
    const auto& rows = rowsOf("Empty.xml");
    ASSERT_EQ(rows.size(), 2u);
    for (const EditorData& r : rows) {
        EXPECT_EQ(r.layer, 0);
        EXPECT_EQ(r.fullpath, "");
        EXPECT_EQ(r.name, "");
        EXPECT_EQ(r.posx, 0.f);
        EXPECT_EQ(r.posy, 0.f);
        EXPECT_EQ(r.flipx, 0);
        EXPECT_EQ(r.flipy, 0);
        EXPECT_EQ(r.zorder, 0);
        EXPECT_EQ(r.scale, 1.f);
        EXPECT_EQ(r.rotate, 0.f);
        EXPECT_EQ(r.opacity, 255);
        EXPECT_EQ(r.type, "");
        EXPECT_EQ(getUnitTypeOfString(r.type), UnitTypePng);
        EXPECT_EQ(r.adapter, 0);
        // Code 4 is the centre, (0.5, 0.5), as the anchor test further down shows.
        EXPECT_EQ(r.anchor, 4);
        EXPECT_EQ(r.fixed, 0);
        EXPECT_EQ(r.visible, 1);
        EXPECT_EQ(r.speed, 0.f);
        EXPECT_EQ(r.key, "");
        EXPECT_EQ(r.value, "123");
        EXPECT_EQ(r.extension, 0);
        EXPECT_EQ(r.red, 255);
        EXPECT_EQ(r.green, 255);
        EXPECT_EQ(r.blue, 255);
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(r.height, 0);
    }
}

// Apart from zorder, each value here differs from the default checked in the test above, so an
// attribute that fails to reach its field is noticed. The three colours differ from one another,
// which would also expose a swap.
TEST_F(XmlReaderTest, LayoutRowAttributesReachTheirFields) {
    content.write("TovaEditor/Full.xml",
                  "<ROWDATA><ROW layer=\"2\" fullpath=\"a.png\" name=\"run\" posx=\"12.5px\" posy=\"-3\" flipx=\"1\" "
                  "flipy=\"2\" zorder=\"z9\" scale=\"0.5\" rotate=\"45\" opacity=\"300\" type=\"btn\" adapter=\"8\" "
                  "anchor=\"0\" fixed=\"1\" visible=\"0\" speed=\"-100\" key=\"k\" value=\"hi\" extension=\"24\" "
                  "red=\"1\" green=\"2\" blue=\"3\" width=\"40\" height=\"30\"/></ROWDATA>");
    TovaParserXml::parserWithFile("Full.xml", "TovaEditor/");
    const auto& rows = rowsOf("Full.xml");
    ASSERT_EQ(rows.size(), 1u);
    const EditorData& r = rows[0];
    EXPECT_EQ(r.layer, 2);
    EXPECT_EQ(r.fullpath, "a.png");
    EXPECT_EQ(r.name, "run");
    EXPECT_FLOAT_EQ(r.posx, 12.5f);
    EXPECT_FLOAT_EQ(r.posy, -3.f);
    EXPECT_EQ(r.flipx, 1);
    EXPECT_EQ(r.flipy, 2);
    EXPECT_EQ(r.zorder, 0);  // no leading digits
    EXPECT_FLOAT_EQ(r.scale, 0.5f);
    EXPECT_FLOAT_EQ(r.rotate, 45.f);
    // 300 is 256 + 44, so the low 8 bits come to 44.
    EXPECT_EQ(r.opacity, 300);  // stored whole; its low 8 bits are applied when built
    EXPECT_EQ(r.type, "btn");
    EXPECT_EQ(r.adapter, 8);
    EXPECT_EQ(r.anchor, 0);
    EXPECT_EQ(r.fixed, 1);
    EXPECT_EQ(r.visible, 0);
    EXPECT_FLOAT_EQ(r.speed, -100.f);
    EXPECT_EQ(r.key, "k");
    EXPECT_EQ(r.value, "hi");
    EXPECT_EQ(r.extension, 24);
    EXPECT_EQ(r.red, 1);
    EXPECT_EQ(r.green, 2);
    EXPECT_EQ(r.blue, 3);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.height, 30);
}

// Holds the reader and xmlToFloat together: a change to how either one treats signs, long digit
// runs, exponents or trailing text has to be matched in the other. For example, 16777217 is 2^24 +
// 1, which a float cannot hold, so both must round it to the same neighbour.
TEST_F(XmlReaderTest, LayoutNumbersReadExactlyAsXmlToFloatReadsThem) {
    // Plain numbers take a quicker way in the reader; every text must still give xmlToFloat's float.
    const char* const texts[] = {"0", "-0", "7", "-12", "0.1", "-0.3", "0.30000001192092896", "1.0000001",
                                 "99999999.99", "123456789012345", "1234567890123456", "12345678901234.5",
                                 "0.00000000000001", "0.000000000000001", "16777217", "3.4028235e38", "1e3",
                                 "5.", ".5", "-", "", " 7", "+2", "12.5px", "1.5.2", "00012", "--1", "1e", "1e-400"};
    std::string xml = "<ROWDATA>";
    // Each text goes into two attributes of its row, so the two fields are checked against the
    // same expected float.
    for (const char* t : texts) xml += std::string("<ROW posx=\"") + t + "\" speed=\"" + t + "\"/>";
    content.write("TovaEditor/Numbers.xml", xml + "</ROWDATA>");
    TovaParserXml::parserWithFile("Numbers.xml", "TovaEditor/");
    const auto& rows = rowsOf("Numbers.xml");
    // Row i is compared with texts[i] below, so the counts must agree before the loop indexes the
    // array.
    ASSERT_EQ(rows.size(), std::size(texts));
    for (size_t i = 0; i < rows.size(); ++i) {
        const float expected = xmlToFloat(texts[i]);
        // Compared with EXPECT_EQ, not EXPECT_FLOAT_EQ, because a result a few steps off would
        // already be a difference between the two ways of reading.
        EXPECT_EQ(rows[i].posx, expected) << '"' << texts[i] << '"';
        // -0 equals 0 under ==, so the sign needs a check of its own for texts such as "-0".
        EXPECT_EQ(std::signbit(rows[i].posx), std::signbit(expected)) << '"' << texts[i] << '"';
        EXPECT_EQ(rows[i].speed, expected) << '"' << texts[i] << '"';
    }
}

// Both functions take the longest number at the start of the text and ignore the rest. The integer
// one stops at a point or an exponent, so "1e2" is 100 as a float but 1 as an integer, and ".5"
// gives 0. The words "nan" and "inf" count as no number, and "0x10" stops at the x.
TEST(XmlValueTest, LeadingNumberOrZero) {
    struct Case {
        const char* text;
        float asFloat;
        int32_t asInt;
    };
    const Case cases[] = {
        {"12.5abc", 12.5f, 12}, {"abc", 0.f, 0},        {"", 0.f, 0},          {"  7", 7.f, 7},
        {"-7px", -7.f, -7},     {"+3", 3.f, 3},         {".5", 0.5f, 0},       {"-", 0.f, 0},
        {"1e2", 100.f, 1},      {"2.5e", 2.5f, 2},      {"0x10", 0.f, 0},      {"nan", 0.f, 0},
        {"inf", 0.f, 0},        {"1.5.5", 1.5f, 1},     {"-0.25", -0.25f, 0},  {"12 34", 12.f, 12},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(xmlToFloat(c.text), c.asFloat) << c.text;
        EXPECT_EQ(xmlToInt(c.text), c.asInt) << c.text;
    }
    // Integers out of range are clamped, not wrapped; keeping just the low 32 bits of 99999999999
    // would give 1215752191.
    EXPECT_EQ(xmlToInt("99999999999"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(xmlToInt("-99999999999999999999999"), std::numeric_limits<int32_t>::min());
    // Floats behave differently from integers here: too large becomes infinity with the sign kept,
    // and too small becomes 0.
    EXPECT_EQ(xmlToFloat("1e300"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(xmlToFloat("-1e999"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(xmlToFloat("1e-999"), 0.f);
    // Narrowed to the nearest float: up to half a step past the largest float, that float.
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Floats just below kMax lie 2^104 apart, about 2.03e31, so the turning point is about 1.01e31
    // above kMax. 3.40282356779733e38 falls just short of it and gives kMax; 3.4028235677973366e38
    // is the tie and goes to infinity.
    const std::pair<const char*, float> edges[] = {
        {"3.4028234663852886e38", kMax}, {"3.4028235e38", kMax},  {"-3.40282356e38", -kMax},
        {"3.40282356779733e38", kMax}, {"3.4028235677973366e38", kInf}, {"-3.4028236e38", -kInf}};
    for (const auto& [text, expected] : edges) EXPECT_EQ(xmlToFloat(text), expected) << text;
    // Beyond even a double, written without an exponent or with one that does not tell.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const std::string huge = "1" + std::string(400, '0');
    // `tiny` is 1e-401 and `huge` is 1e400, so digits and exponent must be weighed together. huge
    // with e-300 is 1e100, still past the float range, while with e-500 it is 1e-100 and becomes
    // 0. tiny with e500 is 1e99, hence infinity. A zero stays 0 whatever its exponent.
    for (const auto& [text, expected] :
         {std::pair{tiny, 0.f}, {"-" + tiny, -0.f}, {huge, kInf}, {"-" + huge, -kInf}, {huge + "e-300", kInf},
          {huge + "e-500", 0.f}, {tiny + "e300", 0.f}, {tiny + "e500", kInf}, {"0.0e99999", 0.f}})
        EXPECT_EQ(xmlToFloat(text.c_str()), expected) << text;
    // A null text reads like an empty one.
    EXPECT_EQ(xmlToFloat(nullptr), 0.f);
    EXPECT_EQ(xmlToInt(nullptr), 0);
}

// The comparison is case-sensitive and trims no spaces, and a missing attribute counts as false,
// so a layout with "True" or "1" is not treated as a sphere.
TEST_F(XmlReaderTest, SphereIsTrueOnlyForExactlyTrue) {
    content.write("TovaEditor/UIEditorDesc.xml",
                  "<ROWDATA><ROW name=\"a\" sphere=\"true\"/><ROW name=\"b\" sphere=\"TRUE\"/>"
                  "<ROW name=\"c\" sphere=\"1\"/><ROW name=\"d\" sphere=\"True\"/><ROW name=\"e\" sphere=\" true\"/>"
                  "<ROW name=\"f\" sphere=\"true \"/><ROW name=\"g\"/></ROWDATA>");
    // No explicit parse is needed: the store reads the description file itself when first used,
    // which is why the file has to be written before this call.
    const auto& descs = TovaEditorConfig::getInstance()->getDescs();
    EXPECT_TRUE(descs.at("a").sphere);
    for (const char* name : {"b", "c", "d", "e", "f", "g"}) EXPECT_FALSE(descs.at(name).sphere) << name;
}

TEST_F(XmlReaderTest, DescriptionRowsAreKeyedByName) {
    content.write("TovaEditor/UIEditorDesc.xml",
                  "<ROWDATA><ROW name=\"Ring.xml\" width=\"960\" height=\"640.5\" sphere=\"true\" circleX=\"0.5\" "
                  "circleY=\"-200\" rotationBegin=\"-60\" rotationEnd=\"60\" colour=\"red\"/></ROWDATA>");
    const EditorDesc& d = TovaEditorConfig::getInstance()->getDescByName("Ring.xml");
    EXPECT_EQ(d.name, "Ring.xml");
    EXPECT_FLOAT_EQ(d.width, 960.f);
    EXPECT_FLOAT_EQ(d.height, 640.5f);
    EXPECT_TRUE(d.sphere);
    EXPECT_FLOAT_EQ(d.circleX, 0.5f);
    EXPECT_FLOAT_EQ(d.circleY, -200.f);
    EXPECT_FLOAT_EQ(d.rotationBegin, -60.f);
    EXPECT_FLOAT_EQ(d.rotationEnd, 60.f);
    // The temporary file shadows the shipped description file instead of adding to it, so this one
    // row is the whole store. The unknown colour attribute has left no trace.
    EXPECT_EQ(TovaEditorConfig::getInstance()->getDescs().size(), 1u);
}

// Attributes are filed one by one in the order they are written, under the key known at that
// moment. In the first row cn comes before key and lands under "", while en comes after it and
// lands under "hello". Moving key within a row therefore changes where its texts go.
TEST_F(XmlReaderTest, AttributesBeforeTheKeyGoUnderTheEmptyKey) {
    content.write("Language/language.xml",
                  "<ROWDATA><ROW cn=\"早\" key=\"hello\" en=\"Hello\"/><ROW en=\"Later\" key=\"bye\" "
                  "en2=\"x\" desc=\"d\"/><ROW note=\"x\"/></ROWDATA>");
    const auto& texts = TovaLanguage::getInstance()->getTexts();
    ASSERT_EQ(texts.count(""), 1u);
    EXPECT_EQ(texts.at("").cn, "早");
    EXPECT_EQ(texts.at("hello").cn, "");
    EXPECT_EQ(texts.at("hello").en, "Hello");
    // The key attribute is stored in the entry as well as naming it.
    EXPECT_EQ(texts.at("hello").key, "hello");
    // Each row starts again from the empty key; unknown attributes are skipped.
    EXPECT_EQ(texts.at("").en, "Later");
    EXPECT_EQ(texts.at("bye").en, "");
    EXPECT_EQ(texts.at("bye").desc, "d");
    // A row with no recognised attribute files nothing.
    EXPECT_EQ(texts.size(), 3u);
}

TEST_F(XmlReaderTest, RepeatedParamIdMergesFieldByField) {
    content.write("param.xml",
                  "<ROWDATA><ROW id=\"s_a\" value=\"1\" max=\"2\" min=\"0\" larger=\"1\" smaller=\"0.1\" desc=\"first\"/>"
                  "<ROW id=\"s_a\" value=\"3\" desc=\"second\"/><ROW value=\"9\"/></ROWDATA>");
    TovaParserXml::parserWithFile("param.xml", "");
    const auto& params = ParamHelper::getInstance()->getParams();
    ASSERT_EQ(params.size(), 2u);
    const SParam& p = params.at("s_a");
    EXPECT_EQ(p.id, "s_a");
    EXPECT_FLOAT_EQ(p.value, 3.f);
    EXPECT_FLOAT_EQ(p.max, 2.f);
    EXPECT_FLOAT_EQ(p.smaller, 0.1f);
    EXPECT_EQ(p.desc, "second");
    EXPECT_EQ(params.at("").id, "");
    EXPECT_FLOAT_EQ(params.at("").value, 9.f);
}

// Rows reach a store only when the whole file has been read without a fault, so a caller that gets
// null back still finds the earlier contents in place.
TEST_F(XmlReaderTest, FailedReadsLeaveTheirStoreAsItWas) {
    // Missing file.
    EXPECT_EQ(TovaParserXml::parserWithFile("Nowhere.xml", "TovaEditor/"), nullptr);
    EXPECT_EQ(TovaEditorConfig::getInstance()->getDatas().count("Nowhere.xml"), 0u);

    // Broken layout: the rows read before the fault are dropped.
    content.write("TovaEditor/Broken.xml", "<ROWDATA><ROW key=\"a\"/><ROW key=\"b\"></ROWDATA>");
    // Row b is never closed, so the fault comes at the ROWDATA end tag, after both rows have
    // started.
    EXPECT_EQ(TovaParserXml::parserWithFile("Broken.xml", "TovaEditor/"), nullptr);
    EXPECT_EQ(TovaEditorConfig::getInstance()->getDatas().count("Broken.xml"), 0u);

    // A second, broken read of a layout keeps the rows of the first.
    content.write("TovaEditor/Twice.xml", "<ROWDATA><ROW key=\"a\"/></ROWDATA>");
    ASSERT_NE(TovaParserXml::parserWithFile("Twice.xml", "TovaEditor/"), nullptr);
    content.write("TovaEditor/Twice.xml", "<ROWDATA><ROW key=\"b\"/><oops></ROWDATA>");
    EXPECT_EQ(TovaParserXml::parserWithFile("Twice.xml", "TovaEditor/"), nullptr);
    // Row b was complete before the unclosed element, so adding it to the first read would have
    // made the size 2.
    ASSERT_EQ(TovaEditorConfig::getInstance()->getDatas().at("Twice.xml").size(), 1u);

    // Broken keyed file.
    content.write("param.xml", "<ROWDATA><ROW id=\"s_a\" value=\"1\"/><ROW id=\"s_b\" value=\"2\"");
    // The text ends inside the second row's tag. s_a was already complete by then, yet it must not
    // be filed either.
    EXPECT_EQ(TovaParserXml::parserWithFile("param.xml", ""), nullptr);
    EXPECT_TRUE(ParamHelper::getInstance()->getParams().empty());
}

// Keywords are case-sensitive, and whatever matches none of them falls back to UnitTypePng. That
// includes "layer", so code that must tell layer rows from pictures has to test the type text
// itself.
TEST(UnitTypeTest, KeywordsMapExactly) {
    const std::pair<const char*, UnitType> cases[] = {
        {"png", UnitTypePng},          {"btn", UnitTypeBtn},           {"9sprite", UnitType9Sprite},
        {"armature", UnitTypeArmature}, {"FontBM", UnitTypeFontBM},     {"FontTTF", UnitTypeFontTTF},
        {"xiaoguotu", UnitTypeXiaoguotu}, {"Particle", UnitTypeParticle}, {"", UnitTypePng},
        {"layer", UnitTypePng},        {"BTN", UnitTypePng},           {"fontbm", UnitTypePng},
    };
    for (const auto& [keyword, type] : cases) EXPECT_EQ(getUnitTypeOfString(keyword), type) << keyword;
}

// Codes 0 to 8 form a grid: code % 3 is the column and code / 3 the row, each adding half of the
// size difference per step. Code 5 is column 2, row 1, so x is 10 + 176 = 186 and y is 20 + 30 =
// 50. Codes outside the grid leave the position unmoved, like 0.
TEST(AdapterPosTest, EdgeCodesMoveWithTheScreen) {
    const eng::Size design(960, 640), screen(1136, 700);
    // dw = 176, dh = 60.
    const struct {
        int code;
        float x, y;
    } cases[] = {
        {0, 10, 20},  {1, 98, 20},  {2, 186, 20}, {3, 10, 50},  {4, 98, 50},
        {5, 186, 50}, {6, 10, 80},  {7, 98, 80},  {8, 186, 80}, {9, 10, 20}, {-1, 10, 20},
    };
    for (const auto& c : cases) {
        eng::Vec2 p = getAdapterPositionHelper(c.code, 10, 20, design, screen);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.code;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.code;
        // With equal sizes there is no difference to share out, so no code may move the point.
        EXPECT_EQ(getAdapterPositionHelper(c.code, 10, 20, design, design), eng::Vec2(10, 20)) << c.code;
    }
}

// Uses the same grid with steps of 0.5: code 7 is column 1, row 2, giving (0.5, 1). Codes outside
// 0 to 8 give the centre here, whereas the position helper treats them like code 0.
TEST(AdapterPosTest, AnchorCodes) {
    const std::pair<int, eng::Vec2> cases[] = {
        {0, {0, 0}},     {1, {0.5f, 0}},   {2, {1, 0}},      {3, {0, 0.5f}},      {4, {0.5f, 0.5f}},
        {5, {1, 0.5f}},  {6, {0, 1}},      {7, {0.5f, 1}},   {8, {1, 1}},         {9, {0.5f, 0.5f}},
        {-1, {0.5f, 0.5f}}, {100, {0.5f, 0.5f}},
    };
    for (const auto& [code, anchor] : cases) EXPECT_EQ(getAnchorPointByAdapterPos(code), anchor) << code;
}

}  // namespace
