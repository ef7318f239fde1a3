// The cipher key never leaves the process: neither a log line nor the stored file holds the
// store key text or the whole key, through a realistic write, flush and read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/KRStoreKey.h"
#include "app/KRUserData.h"
#include "engine/io/UserDefaults.h"
#include "tests/game/app/StoreTestEnvironment.h"
#include "testing/Harness.h"

namespace {

TEST(StoreSecretsTest, NoLogLineAndNoStoredByteHoldsTheCipherKey) {
    mrtest::Harness h;
    const std::string keyText = KRStoreKey::text();
    ASSERT_TRUE(KRStoreKey::isValid(keyText));
    const std::string fullKey = std::string(mrtest::kTestDeviceId) + keyText;

    KRUserData::setIntForKey("gold", 12345);
    KRUserData::setBoolForKey("unlocked_7", true);
    KRUserData::setFloatForKey("best", 42.5f);
    KRUserData::setStringForKey("name", keyText);  // a value equal to the key text is stored encrypted
    KRUserData::setToLocal("plain", "visible");
    KRUserData::flush();
    // A stored value that does not decrypt is read (and may be logged) as a failure.
    KRUserData::setToLocal("broken", "!!not base64!!");
    EXPECT_EQ(KRUserData::getIntForKey("gold"), 12345);
    EXPECT_TRUE(KRUserData::getBoolForKey("unlocked_7"));
    EXPECT_FLOAT_EQ(KRUserData::getFloatForKey("best"), 42.5f);
    EXPECT_EQ(KRUserData::getStringForKey("name"), keyText);
    KRUserData::getIntForKey("broken", 3);
    ASSERT_TRUE(eng::UserDefaults::instance().flush());

    std::ifstream file(h.writablePath() + eng::UserDefaults::kFileName, std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_NE(stored.find("visible"), std::string::npos);  // the file read is the store's
    EXPECT_EQ(stored.find(keyText), std::string::npos);
    EXPECT_EQ(stored.find(fullKey), std::string::npos);

    ASSERT_TRUE(h.loggedContaining("Base64Utils: error decoding"));  // the log is captured
    for (const std::string& line : h.logLines()) {
        EXPECT_EQ(line.find(keyText), std::string::npos) << line;
        EXPECT_EQ(line.find(fullKey), std::string::npos) << line;
    }
    // An invalid key text is refused without being shown.
    EXPECT_FALSE(KRStoreKey::setText(keyText + "9"));
    for (const std::string& line : h.logLines()) EXPECT_EQ(line.find(keyText), std::string::npos) << line;
}

}  // namespace
