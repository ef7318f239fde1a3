/*
 * Hands out a GL texture name for each engine texture, uploading on first use and again when its
 * version changes. nameFor() finds the entry and calls upload(), which takes pixels from the
 * texture or its file, premultiplies and shrinks them as needed and passes them to GL. A failed
 * upload leaves an unusable entry that yields 0, and nameFor() does not retry it while the version
 * stays the same. After a context loss, forgetNames() comes first, then restoreAll() in the new
 * context.
 */
#include "engine/render/gles/GlesTextureStore.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/PixelMath.h"
#include "engine/textures/DecodedImage.h"
#include "engine/textures/ImageLoader.h"

namespace eng {

namespace {

const char* nameOf(const Texture& t) { return t.getPath().empty() ? "(generated)" : t.getPath().c_str(); }

// `src` (premultiplied, w x h) averaged over blocks of `factor` x `factor` texels.
std::vector<uint8_t> shrunk(const uint8_t* src, int w, int h, int factor, int& outW, int& outH) {
    outW = (w + factor - 1) / factor;
    outH = (h + factor - 1) / factor;
    std::vector<uint8_t> out(size_t(outW) * size_t(outH) * 4);
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = y * factor; sy < std::min(h, (y + 1) * factor); ++sy) {
                for (int sx = x * factor; sx < std::min(w, (x + 1) * factor); ++sx, ++n) {
                    const uint8_t* p = src + (size_t(sy) * size_t(w) + size_t(sx)) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            }
            uint8_t* d = &out[(size_t(y) * size_t(outW) + size_t(x)) * 4];
            // n counts the texels really summed: fewer in a block cut off by the edge, but at
            // least 1 because the output size is rounded up. Adding n / 2 rounds to nearest, so a
            // sum of 10 over 4 texels gives 3.
            for (int c = 0; c < 4; ++c) d[c] = uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace

GlesTextureStore::GlesTextureStore() { Texture::addObserver(this); }

GlesTextureStore::~GlesTextureStore() { Texture::removeObserver(this); }

GLuint GlesTextureStore::nameFor(const Texture* texture) {
    // This shortcut bypasses the entry, so code that removes entries or changes names outside this
    // method must reset last_.
    if (texture == last_ && texture->version == lastVersion_) return lastName_;
    auto it = entries_.find(texture);
    if (it != entries_.end() && it->second.id != texture->getId()) {
        drop(it->second);  // a texture gone without word; never draw its copy
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        it = entries_.emplace(texture, Entry{}).first;
        it->second.id = texture->getId();
        it->second.version = texture->version;
        // The slot tells the texture to report its end (Texture::~Texture).
        if (!texture->backendHandle) const_cast<Texture*>(texture)->backendHandle = this;
        upload(*texture, it->second);
    } else if (it->second.version != texture->version) {
        // Taken over even if the upload fails, so a bad version is tried and logged once instead
        // of at every quad.
        it->second.version = texture->version;
        upload(*texture, it->second);
    }
    Entry& e = it->second;
    last_ = texture;
    lastVersion_ = texture->version;
    lastName_ = e.unusable ? 0 : e.name;
    return lastName_;
}

bool GlesTextureStore::upload(const Texture& texture, Entry& e) {
    drop(e);
    e.unusable = false;
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    const uint8_t* texels = texture.getPixels().data();
    DecodedImage decoded;
    if (texture.getPixels().empty()) {
        // Released after an earlier upload: the file gives the same pixels again.
        std::string error = "no pixels and no file";
        const std::string bytes = texture.getPath().empty() ? std::string() : FileUtils::instance().getDataFromFile(texture.getPath());
        bool ok = !bytes.empty() &&
                  decodeImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded, error);
        // The steps below read w x h texels from the decoded data, so another size would be
        // misread or overrun.
        if (ok && (decoded.width != w || decoded.height != h)) ok = false, error = "the file's size changed";
        if (!ok) {
            log("GlesRenderer: cannot restore texture %s: %s; it is not drawn", nameOf(texture), error.c_str());
            e.unusable = true;
            return false;
        }
        texels = decoded.rgba.data();
    }
    std::vector<uint8_t> ready;
    // Comes before shrinking, so that averaging weighs colour by alpha and transparent texels do
    // not bleed into their neighbours.
    if (!texture.hasPremultipliedAlpha()) {
        ready.resize(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < ready.size(); i += 4) pixel::store(&ready[i], pixel::premultiply(pixel::load(texels + i)));
        texels = ready.data();
    }
    int upW = w, upH = h;
    if (w > maxSide_ || h > maxSide_) {
        // The smallest whole factor that brings the longer side within the limit: 5000 x 3000 with
        // a limit of 2048 gives 7047 / 2048 = 3, hence a 1667 x 1000 copy.
        const int factor = (std::max(w, h) + maxSide_ - 1) / maxSide_;
        std::vector<uint8_t> small = shrunk(texels, w, h, factor, upW, upH);
        log("GlesRenderer: texture %s is %dx%d, more than this context's %d a side; drawn from a %dx%d copy",
            nameOf(texture), w, h, maxSide_, upW, upH);
        ready.swap(small);
        texels = ready.data();
    }
    // Empties GL's record of earlier errors, so the check after glTexImage2D reports on this
    // upload alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is uploaded, and ES 2.0 samples sizes that are not powers of two only with
    // clamped edges and a filter without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, upW, upH, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR || name == 0) {
        log("GlesRenderer: cannot upload texture %s (%dx%d): GL error 0x%04x; it is not drawn", nameOf(texture), upW, upH,
            unsigned(error));
        if (name) glDeleteTextures(1, &name);
        e.unusable = true;
        return false;
    }
    e.name = name;
    e.bytes = size_t(upW) * size_t(upH) * 4;
    gpuBytes_ += e.bytes;
    bytesUploaded_ += e.bytes;
    ++uploads_;
    // texels may point into these pixels, so they can go only now that glTexImage2D has copied
    // them.
    if (releasePixels_ && !texture.getPixels().empty()) const_cast<Texture&>(texture).releasePixels();
    return true;
}

void GlesTextureStore::drop(Entry& e) {
    if (e.name) glDeleteTextures(1, &e.name);
    e.name = 0;
    gpuBytes_ -= e.bytes;
    e.bytes = 0;
}

void GlesTextureStore::deleteAll() {
    for (auto& entry : entries_) drop(entry.second);
    entries_.clear();
    last_ = nullptr;
}

void GlesTextureStore::forgetNames() {
    // The names died with their context and could mean other textures in a new one. With name and
    // bytes at 0, the drop() in a later upload() deletes and subtracts nothing. The entries stay,
    // as the list restoreAll() works through.
    for (auto& entry : entries_) entry.second.name = 0, entry.second.bytes = 0;
    gpuBytes_ = 0;
    last_ = nullptr;
}

bool GlesTextureStore::restoreAll() {
    last_ = nullptr;
    bool all = true;
    for (auto& entry : entries_) {
        Entry& e = entry.second;
        if (entry.first->getId() != e.id) continue;
        if (!upload(*entry.first, e)) all = false;
    }
    return all;
}

void GlesTextureStore::textureDestroyed(const Texture* texture) {
    auto it = entries_.find(texture);
    if (it == entries_.end() || it->second.id != texture->getId()) return;
    drop(it->second);
    entries_.erase(it);
    if (last_ == texture) last_ = nullptr;
}

}  // namespace eng
