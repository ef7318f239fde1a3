#pragma once
// Turns the bytes of an image file into a Texture. The format is taken from the data itself:
// PNG, a CCZ-compressed PVR v3 texture (".pvr.ccz") or a plain PVR v3 texture.
#include <string>

#include "engine/textures/Texture.h"

namespace eng {

// When on, every PVR texture counts as premultiplied whatever its header flag says (the game
// ships its atlases premultiplied and turns this on at launch). Off by default.
void setPVRImagesHavePremultipliedAlpha(bool premultiplied);
bool pvrImagesHavePremultipliedAlpha();

// An autoreleased texture, or null when the data is not a supported, intact image: then one log
// line naming `name` gives the reason, or the reason goes to `error` instead when it is given.
Texture* createTextureFromFileData(const std::string& bytes, const std::string& name, std::string* error = nullptr);

}  // namespace eng
