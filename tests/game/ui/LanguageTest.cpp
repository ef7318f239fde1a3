// Localised texts: the device language picks the column once; missing keys are visible.
#include <gtest/gtest.h>

#include "app/KRGameHelper.h"
#include "testing/fakes/PlatformFake.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using uitest::UiTest;

// Puts a fresh two-row table in place before each test, where "enOnly" has no cn column. The tests
// set a language on the fake platform, let KRGameHelper take it over, and then look keys up
// through the shared TovaLanguage instance.
class LanguageTest : public UiTest {
protected:
    void SetUp() override {
        content.write("Language/language.xml",
                      "<ROWDATA><ROW key=\"both\" cn=\"中文\" en=\"English\"/><ROW key=\"enOnly\" en=\"Only\"/>"
                      "</ROWDATA>");
    }
    // The order matters: the fake is reset first, so that KRGameHelper takes up the fake's default
    // language and not the one this test set.
    ~LanguageTest() override {
        PlatformFake::instance().reset();
        KRGameHelper::initLocalLanguage();
    }
    static void deviceLanguage(const std::string& code) {
        PlatformFake::instance().setText("PXGetLanguage", code);
        KRGameHelper::initLocalLanguage();
    }
};

TEST_F(LanguageTest, ChineseDeviceReadsTheChineseColumn) {
    deviceLanguage("zh-CN");
    TovaLanguage* texts = TovaLanguage::getInstance();
    EXPECT_TRUE(texts->isChinese());
    EXPECT_EQ(texts->getStrByKey("both"), "中文");
    // The row exists but lacks a cn column, so the result is an empty text: neither the English
    // one nor the missing-key text.
    EXPECT_EQ(texts->getStrByKey("enOnly"), "");
}

TEST_F(LanguageTest, OtherDeviceLanguagesReadEnglish) {
    deviceLanguage("fr");
    TovaLanguage* texts = TovaLanguage::getInstance();
    EXPECT_FALSE(texts->isChinese());
    EXPECT_EQ(texts->getStrByKey("both"), "English");
    EXPECT_EQ(texts->getStrByKey("enOnly"), "Only");
}

TEST_F(LanguageTest, LanguageIsTakenOnceAndTheFileReadOnce) {
    deviceLanguage("en");
    TovaLanguage* texts = TovaLanguage::getInstance();
    // Both changes come after the first getInstance(), so the text stays "English", not "中文" or
    // "Changed".
    deviceLanguage("zh");
    content.write("Language/language.xml", "<ROWDATA><ROW key=\"both\" en=\"Changed\"/></ROWDATA>");
    EXPECT_EQ(TovaLanguage::getInstance(), texts);
    EXPECT_EQ(texts->getStrByKey("both"), "English");
}

TEST_F(LanguageTest, MissingKeyShowsItselfAndLogsOnce) {
    harness.clearLog();
    EXPECT_EQ(TovaLanguage::getInstance()->getStrByKey("nope"), "nope find failure!!!");
    EXPECT_EQ(harness.countLogged("find error:nope"), 1);
}

TEST_F(LanguageTest, MissingOrBrokenFileGivesMissingKeyTexts) {
    // The second text lacks its closing ROWDATA tag. Its complete row is dropped too, so a broken
    // file leaves no partial table.
    for (const char* file : {"", "<ROWDATA><ROW key=\"both\" en=\"x\"/>"}) {
        uitest::resetStores();
        content.write("Language/language.xml", file);
        EXPECT_EQ(TovaLanguage::getInstance()->getStrByKey("both"), "both find failure!!!") << file;
        EXPECT_TRUE(TovaLanguage::getInstance()->getTexts().empty());
    }
}

}  // namespace
