// The parameter table: reading, live values, the missing-key rule and bad files.
#include <initializer_list>

#include <gtest/gtest.h>

#include "app/ParamHelper.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using uitest::UiTest;

class ParamHelperTest : public UiTest {};

TEST_F(ParamHelperTest, RowsBecomeLiveValuesAndAdjustments) {
    // The file lists s_b before s_a, so finding s_a at the front of the values below shows that
    // the map's order counts, not the file's.
    content.write("param.xml",
                  "<ROWDATA><ROW id=\"s_b\" value=\"1.25\" max=\"2\" min=\"0.5\" larger=\"1\" smaller=\"0.1\" desc=\"b\"/>"
                  "<ROW id=\"s_a\" value=\"-3\" max=\"0\" min=\"-9\" larger=\"2\" smaller=\"1\" desc=\"a\"/></ROWDATA>");
    ParamHelper* params = ParamHelper::getInstance();
    params->initParam();
    EXPECT_FLOAT_EQ(params->getValueByKey("s_b"), 1.25f);
    EXPECT_FLOAT_EQ(params->getValueByKey("s_a"), -3.f);
    const ParameAdjust& b = params->getAdjustByKey("s_b");
    EXPECT_FLOAT_EQ(b.max, 2.f);
    EXPECT_FLOAT_EQ(b.min, 0.5f);
    EXPECT_FLOAT_EQ(b.larger, 1.f);
    EXPECT_FLOAT_EQ(b.smaller, 0.1f);
    EXPECT_EQ(b.desc, "b");
    EXPECT_EQ(params->getValues().size(), 2u);
    EXPECT_EQ(params->getValues().begin()->first, "s_a");  // byte-wise key order
}

TEST_F(ParamHelperTest, MissingKeyReadsZeroAndIsThenPresent) {
    ParamHelper* params = ParamHelper::getInstance();
    EXPECT_EQ(params->getValues().count("s_nothing"), 0u);
    // Reading an unknown key inserts it with 0 into the values but adds no adjustment, so the
    // count of 0 has to be checked before this read.
    EXPECT_EQ(params->getValueByKey("s_nothing"), 0.f);
    ASSERT_EQ(params->getValues().count("s_nothing"), 1u);
    EXPECT_EQ(params->getValues().at("s_nothing"), 0.f);
    EXPECT_EQ(params->getAdjusts().count("s_nothing"), 0u);
}

TEST_F(ParamHelperTest, ValuesAlreadyLiveKeepTheirFirstValue) {
    content.write("param.xml", "<ROWDATA><ROW id=\"s_a\" value=\"1\" max=\"5\" min=\"0\" larger=\"1\" smaller=\"1\"/></ROWDATA>");
    ParamHelper* params = ParamHelper::getInstance();
    params->initParam();
    // The first load gives 1, this sets 4 and the second file says 2. The value must still be 4,
    // because loading does not overwrite a key that is already live.
    params->setValueByKey("s_a", 4.f);
    content.write("param.xml", "<ROWDATA><ROW id=\"s_a\" value=\"2\" max=\"5\" min=\"0\" larger=\"1\" smaller=\"1\"/></ROWDATA>");
    params->initParam();
    EXPECT_EQ(params->getValueByKey("s_a"), 4.f);
}

TEST_F(ParamHelperTest, MissingOrBrokenFileLeavesEveryMapEmpty) {
    // A null entry stands for no file. The second text breaks off after one complete row, so a row
    // read before the error must be dropped too. The list type is spelled out because nullptr and
    // string literals have no common type to deduce.
    for (const char* file : std::initializer_list<const char*>{nullptr, "<ROWDATA><ROW id=\"s_a\" value=\"1\"/><ROW id=\"s_b\"", "not xml at all"}) {
        // Each round ends with a read that inserts s_a, so the next one needs emptied stores for
        // its checks.
        uitest::resetStores();
        if (file) content.write("param.xml", file);
        else eng::FileUtils::instance().setSearchPaths({content.root()});  // hide the shipped file too
        ParamHelper* params = ParamHelper::getInstance();
        params->initParam();
        EXPECT_TRUE(params->getParams().empty()) << (file ? file : "(missing)");
        EXPECT_TRUE(params->getValues().empty());
        EXPECT_TRUE(params->getAdjusts().empty());
        EXPECT_EQ(params->getValueByKey("s_a"), 0.f);
    }
}

}  // namespace
