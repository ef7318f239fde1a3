/*
 * Exercises the encrypted key-value store that KRUserData keeps in eng::UserDefaults, and the key
 * text it depends on. A value is turned into text, padded, encrypted under the device id plus the
 * store key text, and saved as Base64. setToLocal and getFromLocal bypass the cipher, which lets
 * the tests plant foreign or damaged texts and look at what was really stored. A text that does
 * not decode is copied to a time-stamped key before it is replaced. The store's cipher key is
 * built once per process, so kTestDeviceId has to be scripted before the first access.
 */
#include "app/KRUserData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/KRBlowFish.h"
#include "app/KRStoreKey.h"
#include "app/KRToolString.h"
#include "engine/io/Base64.h"
#include "engine/io/UserDefaults.h"
#include "tests/game/app/StoreTestEnvironment.h"
#include "testing/Harness.h"

namespace {

// What a build keyed with `deviceId` would store for `plain`.
std::string storedUnder(const std::string& deviceId, const std::string& plain) {
    // Builds a cipher of its own instead of calling KRUserData, so any device id can be played and
    // the store's format is checked independently.
    KRBlowFish bf(KRToolString::changeStringToVectorChar(deviceId + KRStoreKey::text()));
    const std::vector<char> enc = bf.Encrypt(KRToolString::changeStringToVectorChar(plain));
    return eng::base64::encode(reinterpret_cast<const unsigned char*>(enc.data()), enc.size());
}

// Encrypts whole blocks as they are, without padding.
std::string storedRawBlocks(const std::string& bytes) {
    KRBlowFish bf(KRToolString::changeStringToVectorChar(std::string(mrtest::kTestDeviceId) + KRStoreKey::text()));
    std::vector<char> data(bytes.begin(), bytes.end());
    // Works in place on whole 8-byte blocks, so a length that is no multiple of 8 would leave its
    // tail unencrypted. The one caller passes exactly 8 bytes.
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
    // Comparing stored texts works because the same key and value give the same text each time; a
    // random element in the encryption would break this test.
    EXPECT_EQ(KRUserData::getFromLocal("k"), storedUnder(mrtest::kTestDeviceId, "99"));
}

TEST_F(KRUserDataTest, TextsArePaddedToWholeBlocksAndTheEmptyTextIsNotTheDefault) {
    struct Case {
        std::string text;
        size_t bytes;
    };
    // Padding is always added: 8 bytes of text gain a whole extra block and become 16, and the
    // empty text becomes one block of 8. \"héllo wörld\" has 11 characters but 13 bytes, hence 16.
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

    // Numbers are stored as text: a float with six decimals, a true switch as \"1\".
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
        // The default passed is true, so a false result shows that the stored text was judged and
        // not skipped in favour of the default.
        EXPECT_FALSE(KRUserData::getBoolForKey("b", true));
    }
}

TEST_F(KRUserDataTest, DamagedValuesReadAsWhatTheirBytesGive) {
    // Not Base64: the decoder stops at once and logs; nothing decodes to a number.
    KRUserData::setToLocal("score", "@@not base64@@");
    // 0 and not 55: the default stands in for a key that was never written, not for one whose
    // value cannot be read.
    EXPECT_EQ(KRUserData::getIntForKey("score", 55), 0);
    EXPECT_FALSE(KRUserData::getBoolForKey("score", true));
    EXPECT_TRUE(h.logged("Base64Utils: error decoding"));

    // Written under another device id: meaningless bytes.
    KRUserData::setToLocal("score", storedUnder("other-device", "1234"));
    // Only inequality can be asked for, since what the wrong key yields is arbitrary bytes.
    EXPECT_NE(KRUserData::getIntForKey("score", 0), 1234);
    KRUserData::setToLocal("sound", storedUnder("other-device", "1"));
    EXPECT_FALSE(KRUserData::getBoolForKey("sound", true));

    // Invalid padding stays attached; the number in front still reads.
    KRUserData::setToLocal("score", storedRawBlocks(std::string("42\6\6\6\6\6\5", 8)));
    // The last byte announces five padding bytes, but those before it hold 6 and not 5, so nothing
    // is stripped and the eight bytes come back whole. Number parsing then stops after 42.
    EXPECT_EQ(KRUserData::getStringForKey("score"), std::string("42\6\6\6\6\6\5", 8));
    EXPECT_EQ(KRUserData::getIntForKey("score"), 42);

    // A truncated value (a partial block) never crashes and is not the number written.
    KRUserData::setIntForKey("score", 777);
    std::string cut = KRUserData::getFromLocal("score");
    // Six Base64 characters carry 36 bits, that is four whole bytes, half of a cipher block.
    cut.resize(6);
    KRUserData::setToLocal("score", cut);
    EXPECT_NE(KRUserData::getIntForKey("score"), 777);
}

// Every text kept aside for `key`, by name.
std::map<std::string, std::string> keptAside(const std::string& key) {
    std::map<std::string, std::string> out;
    // The prefix also matches a key that ends right after the suffix, with no time in its name.
    // The map sorts by name, so that key comes first and the latest time last.
    for (const std::string& k : eng::UserDefaults::instance().keysWithPrefix(key + KRUserData::kUndecodableSuffix))
        out[k] = KRUserData::getFromLocal(k.c_str());
    return out;
}

bool listed(const std::string& key) {
    const std::vector<std::string> keys = KRUserData::undecodableKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST_F(KRUserDataTest, AValueThatDoesNotDecodeIsKeptAsideAndReportedBeforeAnythingReplacesIt) {
    // Written under another device id, as after the id was lost: read first, then replaced.
    const std::string old = storedUnder("lost-device-id", "120");
    KRUserData::setToLocal("UserScore", old);
    // Reading alone is enough to set the old text aside; no write has happened yet.
    KRUserData::getIntForKey("UserScore");
    std::map<std::string, std::string> kept = keptAside("UserScore");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.begin()->second, old) << "the old text is kept as it was";
    EXPECT_EQ(kept.begin()->first.rfind("UserScore.undecodable-2", 0), 0u) << "named by its time: " << kept.begin()->first;
    EXPECT_TRUE(listed("UserScore"));
    EXPECT_EQ(h.logLines().size(), 1u);
    EXPECT_TRUE(h.loggedContaining("\"UserScore\" does not decode with this device's key"));
    // Neither a second read nor the write that replaces the text may add another copy or another
    // log line.
    KRUserData::getIntForKey("UserScore");
    KRUserData::setIntForKey("UserScore", 20);
    EXPECT_EQ(KRUserData::getIntForKey("UserScore"), 20);
    EXPECT_EQ(keptAside("UserScore").size(), 1u) << "the same text is kept once";
    EXPECT_EQ(h.logLines().size(), 1u);

    // One flipped bit of a value that decoded, and later undecodable texts: each one is kept.
    KRUserData::setIntForKey("UserScore", 60);
    std::string flipped = KRUserData::getFromLocal("UserScore");
    // Swaps one Base64 character for another valid one, choosing 'B' if it is 'A' already, so the
    // text is sure to change and still passes as Base64.
    flipped[1] = flipped[1] == 'A' ? 'B' : 'A';
    KRUserData::setToLocal("UserScore", flipped);
    KRUserData::getIntForKey("UserScore");
    KRUserData::setToLocal("UserScore", "@@not base64@@");
    // Nothing has read the planted text, so the write itself has to inspect the old value and keep
    // it before overwriting.
    KRUserData::setIntForKey("UserScore", 40);
    kept = keptAside("UserScore");
    ASSERT_EQ(kept.size(), 3u);
    std::set<std::string> texts;
    for (const auto& [name, text] : kept) texts.insert(text);
    EXPECT_EQ(texts, (std::set<std::string>{old, flipped, "@@not base64@@"}));

    // Bounded: beyond the cap the oldest go; the one copy of older builds is never touched.
    KRUserData::setToLocal("UserScore.undecodable", "older build's copy");
    // Twelve more texts on top of the three already kept push the number past the cap; each write
    // sets aside the text planted just before it.
    for (int i = 0; i < 12; ++i) {
        KRUserData::setToLocal("UserScore", storedUnder("device-" + std::to_string(i), "1"));
        KRUserData::setIntForKey("UserScore", i);
    }
    kept = keptAside("UserScore");
    // The extra one is the key without a time, which the same prefix finds but the cap does not
    // count.
    EXPECT_EQ(kept.size(), KRUserData::kMaxKeptAside + 1);
    EXPECT_EQ(kept["UserScore.undecodable"], "older build's copy");
    EXPECT_EQ(kept.rbegin()->second, storedUnder("device-11", "1")) << "the newest is kept";

    // Values that decode are replaced silently.
    const size_t logged = h.logLines().size();
    KRUserData::setBoolForKey("SoundOn", true);
    KRUserData::setBoolForKey("SoundOn", false);
    EXPECT_FALSE(KRUserData::getBoolForKey("SoundOn", true));
    EXPECT_TRUE(keptAside("SoundOn").empty());
    EXPECT_EQ(h.logLines().size(), logged);
    for (const std::string& line : h.logLines()) {
        EXPECT_EQ(line.find(KRStoreKey::text()), std::string::npos) << "the cipher key is never logged";
        EXPECT_EQ(line.find(mrtest::kTestDeviceId), std::string::npos);
    }
}

TEST_F(KRUserDataTest, FlushedValuesSurviveAReload) {
    KRUserData::setIntForKey("UserScore", 321);
    // The reload goes back to what is on disk, so without this flush the value would not be there
    // to read.
    KRUserData::flush();
    eng::UserDefaults::instance().reload();
    EXPECT_EQ(KRUserData::getIntForKey("UserScore"), 321);
}

TEST(KRStoreKeyTest, IsASettingOfEightLettersThatIsNeverLogged) {
    mrtest::Harness h;
    EXPECT_TRUE(KRStoreKey::isValid(KRStoreKey::text()));
    // The expected fallback for the refused texts below, taken before any override is in place.
    const std::string builtIn = KRStoreKey::text();

    // The variable is looked up when the text is asked for, so it takes effect at once, in a
    // running process.
    setenv(KRStoreKey::kEnvironmentVariable, "EnvTextZ", 1);
    EXPECT_EQ(KRStoreKey::text(), "EnvTextZ");
    setenv(KRStoreKey::kEnvironmentVariable, "short", 1);
    EXPECT_EQ(KRStoreKey::text(), builtIn);
    // The environment belongs to the whole process; left set, the variable would reach the checks
    // below and later tests.
    unsetenv(KRStoreKey::kEnvironmentVariable);

    // The texts are empty, one letter short, one too long and partly digits. \"abcdéfg\" is eight
    // bytes long, so a count of bytes alone would let it through.
    for (const char* bad : {"", "abcdefg", "abcdefghi", "abcd1234", "abcdéfg"}) EXPECT_FALSE(KRStoreKey::setText(bad));
    EXPECT_EQ(KRStoreKey::text(), builtIn);
    // A text set by the host stays in force until clearText brings the built-in one back.
    EXPECT_TRUE(KRStoreKey::setText("HostText"));
    EXPECT_EQ(KRStoreKey::text(), "HostText");
    KRStoreKey::clearText();
    EXPECT_EQ(KRStoreKey::text(), builtIn);

    // Covers the refused texts too: a rejection may be logged, but not with the text that was
    // refused.
    for (const std::string& line : h.logLines()) {
        EXPECT_EQ(line.find(builtIn), std::string::npos) << line;
        EXPECT_EQ(line.find("short"), std::string::npos) << line;
        EXPECT_EQ(line.find("abcd1234"), std::string::npos) << line;
    }
}

}  // namespace
