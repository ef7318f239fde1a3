// Base64: decoding any text, and bytes surviving an encode and decode unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = eng::base64::decode(text);
    // Four characters give at most three bytes and a shorter tail at most two: 7 characters allow
    // 7 / 4 * 3 + 2 = 5.
    FUZZ_CHECK(decoded.size() <= size / 4 * 3 + 2);
    const std::string encoded = eng::base64::encode(data, size);
    // A partial last group is padded to four characters: 4 bytes need (4 + 2) / 3 * 4 = 8, and no
    // bytes need none.
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
    FUZZ_CHECK(eng::base64::decode(encoded) == text);
    return 0;
}
