// The user-defaults file: any bytes are either refused or give entries that write back to a
// file reading as the same entries.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/io/UserDefaultsFormat.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> values;
    if (!eng::userdefaults::parse(std::string(reinterpret_cast<const char*>(data), size), values)) return 0;
    std::map<std::string, std::string> again;
    FUZZ_CHECK(eng::userdefaults::parse(eng::userdefaults::serialize(values), again));
    FUZZ_CHECK(again == values);
    return 0;
}
