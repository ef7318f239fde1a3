// Notice payloads: the default-page challenge maps and the push payload (the input's first
// line is the push type, the rest its value).
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"
#include "platform/KRPlatformPayloads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const eng::ValueMap accepted = KRPlatformPayloads::acceptedChallenge(text);
    // All or nothing: a map with only one of the two values fails.
    FUZZ_CHECK(accepted.empty() || accepted.size() == 2);
    for (const auto& entry : accepted) FUZZ_CHECK(entry.second.getType() == eng::Value::Type::Integer);
    const eng::ValueMap invited = KRPlatformPayloads::invitedChallenge(text);
    FUZZ_CHECK(invited.empty() || invited.size() == 3);

    const size_t newline = text.find('\n');
    // Without a newline, substr(0, npos) makes the whole text the type. "tag\nabc" splits into
    // "tag" and "abc".
    const std::string type = text.substr(0, newline);
    // The npos case needs its own branch: npos + 1 wraps to 0 and would return the whole text as
    // the value.
    const std::string value = newline == std::string::npos ? std::string() : text.substr(newline + 1);
    const eng::ValueMap push = KRPlatformPayloads::pushReceived(type, value);
    if (type == "challenge") {
        // A known type gives its full set of entries for any value, even an empty one.
        FUZZ_CHECK(push.size() == 2 && push.count("challengeId") == 1);
    } else if (type == "top") {
        FUZZ_CHECK(push.size() == 1);
    } else if (type == "tag") {
        FUZZ_CHECK(push.size() == 2 && push.at("tag").asString() == value);
    } else {
        // An unknown type, the empty one included, must give an empty map.
        FUZZ_CHECK(push.empty());
    }
    KRPlatformPayloads::leadingInt(text);
    return 0;
}
