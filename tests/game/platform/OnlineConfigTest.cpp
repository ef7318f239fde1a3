// Online parameters and analytics through the stand-in analytics library.
#include "engine/io/FileUtils.h"
#include "platform/logger/logger.h"
#include "tests/game/platform/PlatformTestFixture.h"

// Puts parameter text into the file the analytics library reads, then looks the values up through
// the facade or directly in the library. load() has to come before a lookup, because it writes the
// file and then enables the online configuration. TearDown loads an empty text so that the
// parameters of one test do not reach the next.
class OnlineConfigTest : public PlatformTest {
protected:
    void load(const std::string& text) {
        ASSERT_TRUE(eng::FileUtils::instance().writeFileAtomically("logger_params.txt", text));
        logger_enableOnlineConfig();
    }
    void TearDown() override {
        load("");
        PlatformTest::TearDown();
    }
};

TEST_F(OnlineConfigTest, KnownEmptyAndUnknownKeys) {
    // A value starts after the first equals sign, so the one in c=d stays part of the url. The
    // carriage return after "on" is not part of the value.
    load("# comment\nbanner=on\r\nempty=\nurl=http://a/b?c=d\n");
    EXPECT_EQ(px().getKelpConfigForKey("banner", "off"), "on");
    EXPECT_EQ(px().getKelpConfigForKey("url", ""), "http://a/b?c=d");
    EXPECT_EQ(px().getKelpConfigForKey("empty", "fallback"), "") << "0 gives the empty text";
    EXPECT_EQ(px().getKelpConfigForKey("missing", "fallback"), "fallback") << "-1 gives the fallback";
    EXPECT_EQ(px().getKelpConfigForKey(nullptr, "fallback"), "fallback");
}

TEST_F(OnlineConfigTest, LibraryReturnConvention) {
    load("key=value\n");
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Returns the full length of "value", 5, although only three characters and the terminator
    // fit.
    EXPECT_EQ(logger_getParamValue("key", buffer, sizeof buffer, nullptr), 5);
    EXPECT_STREQ(buffer, "val") << "cut to the buffer and terminated";
    EXPECT_EQ(logger_getParamValue("nope", buffer, sizeof buffer, "fb"), -1);
    EXPECT_STREQ(buffer, "fb");
    EXPECT_EQ(logger_getParamValue(nullptr, nullptr, 0, nullptr), -2);
}

TEST_F(OnlineConfigTest, AnalyticsGoToTheLog) {
    px().analyticsForEventId("start");
    px().analyticsForCollect("gold", 12);
    px().analyticsForSubStart("level");
    px().analyticsForSubEnd("level");
    EXPECT_TRUE(harness.logged("logger: event start @last"));
    EXPECT_TRUE(harness.logged("logger: collect gold 12 @last"));
    EXPECT_TRUE(harness.logged("logger: start level"));
    EXPECT_TRUE(harness.logged("logger: end level"));
}
