#include "app/KRUserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KRBlowFish.h"
#include "app/KRStoreKey.h"
#include "app/KRToolString.h"
#include "engine/io/Base64.h"
#include "engine/io/UserDefaults.h"
#include "tests/game/app/StoreTestEnvironment.h"
#include "tests/support/Harness.h"

namespace {

// What a build keyed with `deviceId` would store for `plain`.
std::string storedUnder(const std::string& deviceId, const std::string& plain) {
    KRBlowFish bf(KRToolString::changeStringToVectorChar(deviceId + KRStoreKey::text()));
    const std::vector<char> enc = bf.Encrypt(KRToolString::changeStringToVectorChar(plain));
    return eng::base64::encode(reinterpret_cast<const unsigned char*>(enc.data()), enc.size());
}

// Encrypts whole blocks as they are, without padding.
std::string storedRawBlocks(const std::string& bytes) {
    KRBlowFish bf(KRToolString::changeStringToVectorChar(std::string(mrtest::kTestDeviceId) + KRStoreKey::text()));
    std::vector<char> data(bytes.begin(), bytes.end());
    bf.EncryptBlocks(reinterpret_cast<unsigned char*>(data.data()), data.size() / 8);
    return eng::base64::encode(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

class KRUserDataTest : public ::testing::Test {
protected:
    mrtest::Harness h;
};

TEST_F(KRUserDataTest, KeyIsTheDeviceIdFollowedByTheStoreKeyText) {
    KRUserData::setToLocal("k", storedUnder(mrtest::kTestDeviceId, "1234"));
    EXPECT_EQ(KRUserData::getIntForKey("k", 0), 1234);
    KRUserData::setIntForKey("k", 99);
    EXPECT_EQ(KRUserData::getFromLocal("k"), storedUnder(mrtest::kTestDeviceId, "99"));
}

TEST_F(KRUserDataTest, TextsArePaddedToWholeBlocksAndTheEmptyTextIsNotTheDefault) {
    struct Case {
        std::string text;
        size_t bytes;
    };
    for (const Case& c : {Case{"1", 8}, Case{"12345678", 16}, Case{"", 8}, Case{"héllo wörld", 16}}) {
        SCOPED_TRACE(c.text);
        KRUserData::setStringForKey("s", c.text);
        const std::string stored = KRUserData::getFromLocal("s");
        EXPECT_EQ(eng::base64::decode(stored).size(), c.bytes);
        EXPECT_EQ(KRUserData::getStringForKey("s", "default"), c.text);
    }
}

TEST_F(KRUserDataTest, EveryTypeRoundTripsAndNeverShowsInTheClear) {
    KRUserData::setIntForKey("i", -123456);
    KRUserData::setBoolForKey("b", true);
    KRUserData::setFloatForKey("f", 1.5f);
    KRUserData::setStringForKey("s", "secret text");
    EXPECT_EQ(KRUserData::getIntForKey("i"), -123456);
    EXPECT_TRUE(KRUserData::getBoolForKey("b"));
    EXPECT_FLOAT_EQ(KRUserData::getFloatForKey("f"), 1.5f);
    EXPECT_EQ(KRUserData::getStringForKey("s"), "secret text");

    EXPECT_EQ(KRUserData::DecryptString(KRUserData::getFromLocal("f")), "1.500000");
    EXPECT_EQ(KRUserData::DecryptString(KRUserData::getFromLocal("b")), "1");
    EXPECT_EQ(KRUserData::getFromLocal("i").find("123456"), std::string::npos);
    EXPECT_EQ(KRUserData::getFromLocal("s").find("secret"), std::string::npos);

    // Never written: the caller's default.
    EXPECT_EQ(KRUserData::getIntForKey("none", 7), 7);
    EXPECT_TRUE(KRUserData::getBoolForKey("none", true));
    EXPECT_FLOAT_EQ(KRUserData::getFloatForKey("none", 2.5f), 2.5f);
    EXPECT_EQ(KRUserData::getStringForKey("none", "d"), "d");
}

TEST_F(KRUserDataTest, OnlyTheTextOneReadsTrue) {
    for (const char* text : {"2", "true", "0", "", "1 "}) {
        SCOPED_TRACE(text);
        KRUserData::setStringForKey("b", text);
        EXPECT_FALSE(KRUserData::getBoolForKey("b", true));
    }
}

TEST_F(KRUserDataTest, DamagedValuesReadAsWhatTheirBytesGive) {
    // Not Base64: the decoder stops at once and logs; nothing decodes to a number.
    KRUserData::setToLocal("score", "@@not base64@@");
    EXPECT_EQ(KRUserData::getIntForKey("score", 55), 0);
    EXPECT_FALSE(KRUserData::getBoolForKey("score", true));
    EXPECT_TRUE(h.logged("Base64Utils: error decoding"));

    // Written under another device id: meaningless bytes.
    KRUserData::setToLocal("score", storedUnder("other-device", "1234"));
    EXPECT_NE(KRUserData::getIntForKey("score", 0), 1234);
    KRUserData::setToLocal("sound", storedUnder("other-device", "1"));
    EXPECT_FALSE(KRUserData::getBoolForKey("sound", true));

    // Invalid padding stays attached; the number in front still reads.
    KRUserData::setToLocal("score", storedRawBlocks(std::string("42\6\6\6\6\6\5", 8)));
    EXPECT_EQ(KRUserData::getStringForKey("score"), std::string("42\6\6\6\6\6\5", 8));
    EXPECT_EQ(KRUserData::getIntForKey("score"), 42);

    // A truncated value (a partial block) never crashes and is not the number written.
    KRUserData::setIntForKey("score", 777);
    std::string cut = KRUserData::getFromLocal("score");
    cut.resize(6);
    KRUserData::setToLocal("score", cut);
    EXPECT_NE(KRUserData::getIntForKey("score"), 777);
}

TEST_F(KRUserDataTest, AValueThatNoLongerDecodesIsKeptAsideOnceBeforeItIsReplaced) {
    const std::string aside = std::string("UserScore") + KRUserData::kUndecodableSuffix;
    // Written under another device id, as after the id was lost: it reads as nothing useful.
    const std::string old = storedUnder("lost-device-id", "120");
    KRUserData::setToLocal("UserScore", old);
    KRUserData::setIntForKey("UserScore", 20);
    EXPECT_EQ(KRUserData::getIntForKey("UserScore"), 20);
    EXPECT_EQ(KRUserData::getFromLocal(aside.c_str()), old) << "the old text is kept as it was";
    EXPECT_EQ(h.logLines().size(), 1u);
    EXPECT_TRUE(h.loggedContaining("\"UserScore\" does not decode with this device's key"));

    // A value that decodes is replaced as usual; the first kept text is never overwritten.
    KRUserData::setIntForKey("UserScore", 30);
    KRUserData::setToLocal("UserScore", "@@not base64@@");
    KRUserData::setIntForKey("UserScore", 40);
    EXPECT_EQ(KRUserData::getFromLocal(aside.c_str()), old);
    KRUserData::setBoolForKey("SoundOn", true);
    KRUserData::setBoolForKey("SoundOn", false);
    EXPECT_TRUE(KRUserData::getFromLocal("SoundOn.undecodable").empty());
    for (const std::string& line : h.logLines()) {
        EXPECT_EQ(line.find(KRStoreKey::text()), std::string::npos) << "the cipher key is never logged";
        EXPECT_EQ(line.find(mrtest::kTestDeviceId), std::string::npos);
    }
}

TEST_F(KRUserDataTest, FlushedValuesSurviveAReload) {
    KRUserData::setIntForKey("UserScore", 321);
    KRUserData::flush();
    eng::UserDefaults::instance().reload();
    EXPECT_EQ(KRUserData::getIntForKey("UserScore"), 321);
}

TEST(KRStoreKeyTest, IsASettingOfEightLettersThatIsNeverLogged) {
    mrtest::Harness h;
    EXPECT_TRUE(KRStoreKey::isValid(KRStoreKey::text()));
    const std::string builtIn = KRStoreKey::text();

    setenv(KRStoreKey::kEnvironmentVariable, "EnvTextZ", 1);
    EXPECT_EQ(KRStoreKey::text(), "EnvTextZ");
    setenv(KRStoreKey::kEnvironmentVariable, "short", 1);
    EXPECT_EQ(KRStoreKey::text(), builtIn);
    unsetenv(KRStoreKey::kEnvironmentVariable);

    for (const char* bad : {"", "abcdefg", "abcdefghi", "abcd1234", "abcdéfg"}) EXPECT_FALSE(KRStoreKey::setText(bad));
    EXPECT_EQ(KRStoreKey::text(), builtIn);
    EXPECT_TRUE(KRStoreKey::setText("HostText"));
    EXPECT_EQ(KRStoreKey::text(), "HostText");
    KRStoreKey::clearText();
    EXPECT_EQ(KRStoreKey::text(), builtIn);

    for (const std::string& line : h.logLines()) {
        EXPECT_EQ(line.find(builtIn), std::string::npos) << line;
        EXPECT_EQ(line.find("short"), std::string::npos) << line;
        EXPECT_EQ(line.find("abcd1234"), std::string::npos) << line;
    }
}

}  // namespace
