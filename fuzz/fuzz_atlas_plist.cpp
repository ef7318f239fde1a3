// Atlas descriptions: the property-list reader and the frames read from its tree, against the
// frames read straight from the events, which must agree with them on every input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/textures/AtlasDescription.h"
#include "engine/textures/PropertyList.h"
#include "fuzz/FuzzChecks.h"

namespace {
// Where log lines go, or null to drop them. The sink is set once and looks here on each line, so
// the two readers' messages can be collected apart.
std::vector<std::string>* g_log = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const std::string& line) {
        if (g_log) g_log->push_back(line);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<std::string> treeLog, directLog;
    g_log = &treeLog;
    eng::PlistValue root;
    eng::AtlasDescription atlas;
    // The && skips the second step when parsing fails, so `tree` holds only when both steps
    // succeed; the one-step reader's verdict has to match that.
    const bool tree = eng::parsePropertyList(text, size, "fuzz.plist", root) &&
                      eng::readAtlasDescription(root, "fuzz.plist", atlas);
    g_log = &directLog;
    eng::AtlasDescription direct;
    const bool straight = eng::readAtlasDescriptionText(text, size, "fuzz.plist", "fuzz.plist", direct);
    // Both logs are locals of this call; a pointer left set would dangle after the return.
    g_log = nullptr;
    FUZZ_CHECK(tree == straight);
    // Rejected inputs are compared too: the same messages in the same order.
    FUZZ_CHECK(treeLog == directLog);
    if (!tree) return 0;
    FUZZ_CHECK(atlas.textureFileName == direct.textureFileName);
    FUZZ_CHECK(atlas.frames.size() == direct.frames.size());
    // The equal frame counts checked above keep direct.frames[i] in range.
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const eng::AtlasFrameDescription &a = atlas.frames[i], &b = direct.frames[i];
        FUZZ_CHECK(a.name == b.name && a.rotated == b.rotated);
        FUZZ_CHECK(a.rect == b.rect && a.offset == b.offset && a.originalSize == b.originalSize);
        // Agreement alone would not rule out an infinite size given by both readers.
        FUZZ_CHECK(std::isfinite(a.rect.size.width) && std::isfinite(a.rect.size.height));
    }
    return 0;
}
