// Atlas descriptions: the property-list reader and the frames read from its tree.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/textures/AtlasDescription.h"
#include "engine/textures/PropertyList.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PlistValue root;
    if (!eng::parsePropertyList(reinterpret_cast<const char*>(data), size, "fuzz.plist", root)) return 0;
    eng::AtlasDescription atlas;
    if (!eng::readAtlasDescription(root, "fuzz.plist", atlas)) return 0;
    for (const auto& frame : atlas.frames) {
        FUZZ_CHECK(std::isfinite(frame.rect.size.width) && std::isfinite(frame.rect.size.height));
    }
    return 0;
}
