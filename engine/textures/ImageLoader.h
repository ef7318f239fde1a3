#pragma once
// Turns the bytes of an image file into a Texture. The format is taken from the data itself:
// PNG, a CCZ-compressed PVR v3 texture (".pvr.ccz") or a plain PVR v3 texture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/textures/DecodedImage.h"
#include "engine/textures/Texture.h"

namespace eng {

// When on, every PVR texture counts as premultiplied whatever its header flag says (the game
// ships its atlases premultiplied and turns this on at launch). Off by default.
void setPVRImagesHavePremultipliedAlpha(bool premultiplied);
bool pvrImagesHavePremultipliedAlpha();

// The earlier way of decoding, kept as the reference that benchmarks and tests compare with: when
// on, CCZ bodies inflate with zlib piece by piece, and TextureCache::prefetchImages and
// ArmatureDataManager::prefetchArmatureFileInfo start nothing, so every picture is decoded on the
// game thread when it is first added. Off by default.
void setSerialZlibDecoding(bool on);
bool serialZlibDecoding();

// Decodes the bytes of an image file (any thread). False with the reason in `error` when they are
// not a supported, intact image.
bool decodeImageData(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);
// The autoreleased texture of a decoded picture, its path set to `name`; null when the pixels do
// not match the size, with the reason in `error`.
Texture* textureFromDecodedImage(DecodedImage image, const std::string& name, std::string& error);

// An autoreleased texture, or null when the data is not a supported, intact image: then one log
// line naming `name` gives the reason, or the reason goes to `error` instead when it is given.
Texture* createTextureFromFileData(const std::string& bytes, const std::string& name, std::string* error = nullptr);

}  // namespace eng
