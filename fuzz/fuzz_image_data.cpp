// Image files: PNG, CCZ-compressed PVR and plain PVR, from bytes to a texture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/textures/ImageLoader.h"
#include "engine/textures/Texture.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    eng::Texture* texture = eng::createTextureFromFileData(bytes, "fuzz", &error);
    if (texture) {
        FUZZ_CHECK(texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0);
        // Pixels take four bytes each whatever the file's format: 3 x 2 pixels need 24. The casts
        // come before the multiplication, so large sizes don't overflow int.
        FUZZ_CHECK(texture->getPixels().size() ==
                   size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    // Without this, autoreleased objects would pile up from input to input. `texture` must not be
    // used afterwards.
    eng::AutoreleasePool::instance().drain();
    return 0;
}
