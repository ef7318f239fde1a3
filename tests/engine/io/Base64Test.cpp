/*
 * Checks base64 in both directions against fixed pairs, over the full range of byte values, and on
 * malformed text. In the bad pairs the plain side is what decoding yields before it stops. A
 * captured log shows that good input stays silent and that each bad one leaves a single line.
 */
#include "engine/io/Base64.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/io/IoTestSupport.h"

namespace {

namespace base64 = eng::base64;
using testing::ElementsAre;

struct Vector {
    const char* plain;
    const char* encoded;
};

// RFC 4648, section 10.
const Vector kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, RfcTestVectorsBothWaysWithoutLogging) {
    iotest::LogCapture log;
    for (const auto& v : kRfcVectors) {
        EXPECT_EQ(base64::encode(v.plain), v.encoded);
        EXPECT_EQ(base64::decode(v.encoded), v.plain);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST(Base64, EveryByteValueRoundTripsWithTheStandardAlphabet) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    std::string text = base64::encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // 256 bytes are 85 groups of three and one byte over, so 86 groups of four characters: 344.
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // The bits 11111011 11111111 split into 62, 63 and 60, which are '+', '/' and '8'; one '='
    // fills the group.
    EXPECT_EQ(base64::encode(std::string("\xfb\xff", 2)), "+/8=");
    EXPECT_EQ(base64::decode(text), bytes);
}

TEST(Base64, ADecodeErrorLogsOnceAndKeepsWhatWasDecodedSoFar) {
    // Whole bytes already formed are kept: in "Zm9vYg" the first four characters give "foo" and
    // "Yg" gives 'b' before the padding is found missing.
    const Vector kBad[] = {
        {"foo", "Zm9v!mFy"},      // character outside the alphabet
        {"foo", "Zm9v-_"},        // the URL-safe alphabet is not ours
        {"f", "Zm 9v"},           // spaces
        {"foo", "Zm9v\nYmFy"},    // line breaks
        {"foob", "Zm9vYg"},       // missing padding
        {"foob", "Zm9vYg="},      // short padding
        {"fo", "Zm8=Zm8="},       // data after padding
        {"", "Z==="},             // padding too early
        {"", "===="},
        {"fooba", "Zm9vYmE"},
    };
    for (const auto& v : kBad) {
        // A new capture for each input, so the one expected line belongs to that input alone.
        iotest::LogCapture log;
        EXPECT_EQ(base64::decode(v.encoded), v.plain) << v.encoded;
        EXPECT_THAT(log.lines(), ElementsAre("Base64Utils: error decoding")) << v.encoded;
    }
}

}  // namespace
