// Armature descriptions (".ExportJson"): a description is either read whole or rejected with a
// reason; bone parents come before their children.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/armature/ArmatureDataReader.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto armature = eng::readArmatureData(std::string(reinterpret_cast<const char*>(data), size), error);
    FUZZ_CHECK(armature ? error.empty() : !error.empty());
    return 0;
}
