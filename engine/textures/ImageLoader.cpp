#include "engine/textures/ImageLoader.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/textures/PngDecoder.h"
#include "engine/textures/PvrCczDecoder.h"

namespace eng {

namespace {

std::atomic<bool> g_pvrPremultiplied{false};

bool decodeAny(const uint8_t* data, size_t size, DecodedImage& image, std::string& error) {
    if (isPngData(data, size)) return decodePng(data, size, image, error);
    bool pvr = false;
    if (isCczData(data, size)) {
        if (!decodePvrCcz(data, size, image, error)) return false;
        pvr = true;
    } else if (isPvrData(data, size)) {
        if (!decodePvr(data, size, image, error)) return false;
        pvr = true;
    } else {
        error = size == 0 ? "empty file" : "unknown image format";
        return false;
    }
    if (pvr && g_pvrPremultiplied.load()) image.premultiplied = true;
    return true;
}

}  // namespace

void setPVRImagesHavePremultipliedAlpha(bool premultiplied) { g_pvrPremultiplied = premultiplied; }

bool pvrImagesHavePremultipliedAlpha() { return g_pvrPremultiplied.load(); }

Texture* createTextureFromFileData(const std::string& bytes, const std::string& name, std::string* error) {
    DecodedImage image;
    std::string reason;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    Texture* texture = nullptr;
    if (decodeAny(data, bytes.size(), image, reason)) {
        texture = Texture::createWithRGBA(image.width, image.height, std::move(image.rgba), image.premultiplied);
        if (!texture) reason = "pixel data does not match its size";
    }
    if (!texture) {
        if (error)
            *error = reason;
        else
            log("Image: cannot load \"%s\": %s", name.c_str(), reason.c_str());
        return nullptr;
    }
    texture->setPath(name);
    return texture;
}

}  // namespace eng
