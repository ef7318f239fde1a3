// User answers: another user, the signed-in user's details, the user brief, the revive flags.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"
#include "platform/KRPlatformJson.h"

using KRPlatformJson::readAnswer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    OtherUserInfo other;
    // On refusal the record must still hold its defaults; the name's default is a fixed text, not
    // an empty one.
    if (!readAnswer(text, other)) FUZZ_CHECK(other.name == "MintLeaf" && other.games.empty() && other.uid == 0);
    // Checked after accepted reads as well: no answer may fill `reserved`.
    FUZZ_CHECK(other.reserved.empty());

    UserDetailInfo detail;
    if (!readAnswer(text, detail)) FUZZ_CHECK(detail.uid == 0 && detail.nickname.empty());
    FUZZ_CHECK(detail.reserved.empty());

    FreshUserBrief brief;
    readAnswer(text, brief);

    bool used = false;
    // `used` starts false, so this catches a reader that sets the flag and then reports failure.
    if (!KRPlatformJson::readFlag(text, "used", used)) FUZZ_CHECK(!used);
    return 0;
}
