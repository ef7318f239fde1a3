/*
 * Picks a decoder by testing the data itself, and turns decoded pixels into a named Texture.
 * createTextureFromFileData chains both steps for callers that hold the file's bytes, while
 * decodeImageData alone serves the decode workers. The two process-wide switches are atomic
 * because a worker may read them while another thread sets them.
 */
#include "engine/textures/ImageLoader.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/textures/PngDecoder.h"
#include "engine/textures/PvrCczDecoder.h"

namespace eng {

namespace {

std::atomic<bool> g_pvrPremultiplied{false};
std::atomic<bool> g_serialZlib{false};

}  // namespace

bool decodeImageData(const uint8_t* data, size_t size, DecodedImage& image, std::string& error) {
    if (isPngData(data, size)) return decodePng(data, size, image, error);
    bool pvr = false;
    if (isCczData(data, size)) {
        // Read anew for each image, so a change also reaches jobs that are queued but not yet
        // decoded.
        const bool decoded = g_serialZlib.load(std::memory_order_relaxed) ? decodePvrCczWithZlib(data, size, image, error)
                                                                          : decodePvrCcz(data, size, image, error);
        if (!decoded) return false;
        pvr = true;
    } else if (isPvrData(data, size)) {
        if (!decodePvr(data, size, image, error)) return false;
        pvr = true;
    } else {
        error = size == 0 ? "empty file" : "unknown image format";
        return false;
    }
    // The switch can only raise the flag: when it is off, what the decoder set stands. PNG data
    // has returned above and is not affected.
    if (pvr && g_pvrPremultiplied.load()) image.premultiplied = true;
    return true;
}

Texture* textureFromDecodedImage(DecodedImage image, const std::string& name, std::string& error) {
    Texture* texture = Texture::createWithRGBA(image.width, image.height, std::move(image.rgba), image.premultiplied);
    if (!texture) {
        error = "pixel data does not match its size";
        return nullptr;
    }
    texture->setPath(name);
    return texture;
}

void setSerialZlibDecoding(bool on) { g_serialZlib = on; }

bool serialZlibDecoding() { return g_serialZlib.load(std::memory_order_relaxed); }

void setPVRImagesHavePremultipliedAlpha(bool premultiplied) { g_pvrPremultiplied = premultiplied; }

bool pvrImagesHavePremultipliedAlpha() { return g_pvrPremultiplied.load(); }

Texture* createTextureFromFileData(const std::string& bytes, const std::string& name, std::string* error) {
    DecodedImage image;
    std::string reason;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    Texture* texture = nullptr;
    // Either step can fail and each leaves its cause in `reason`, so the one null check below
    // covers both.
    if (decodeImageData(data, bytes.size(), image, reason)) texture = textureFromDecodedImage(std::move(image), name, reason);
    if (!texture) {
        if (error)
            *error = reason;
        else
            log("Image: cannot load \"%s\": %s", name.c_str(), reason.c_str());
    }
    return texture;
}

}  // namespace eng
