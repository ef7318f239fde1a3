#pragma once
// A decoded picture in memory: RGBA8888 rows, top row first. Drawing backends keep their
// own copy keyed by the texture (see backendHandle).
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Texture;

// Told when a texture that a backend holds a copy of (its backendHandle is set) goes away.
class TextureObserver {
public:
    virtual void textureDestroyed(const Texture* texture) = 0;

protected:
    ~TextureObserver() = default;
};

class Texture : public Ref {
public:
    ~Texture() override;

    // `pixels` holds width * height * 4 bytes; null when the size does not match.
    static Texture* createWithRGBA(int width, int height, std::vector<uint8_t> pixels, bool premultipliedAlpha);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // Empty once released (see releasePixels).
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    // Lets go of the pixels once a backend keeps its own copy; only a texture read from a file
    // can, since its file decodes to the same pixels again. False (pixels kept) otherwise.
    bool releasePixels();
    bool pixelsReleased() const { return pixelsReleased_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // The file the texture came from, when it came from one.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // Unique for the process: a texture made where another one was freed has another id.
    uint64_t getId() const { return id_; }

    // Slot for a drawing backend's own handle of this texture (never owned by the texture).
    void* backendHandle = nullptr;
    uint32_t version = 0;  // bumped when pixels change, so backends refresh their copy

    // Observers are told of the end of every texture whose backendHandle is set. Game thread.
    static void addObserver(TextureObserver* observer);
    static void removeObserver(TextureObserver* observer);

private:
    Texture() : id_(nextId()) {}
    static uint64_t nextId() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    uint64_t id_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool premultiplied_ = false;
    bool pixelsReleased_ = false;
    std::string path_;
};

inline Texture* Texture::createWithRGBA(int width, int height, std::vector<uint8_t> pixels, bool premultipliedAlpha) {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) return nullptr;
    auto* t = new Texture();
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(pixels);
    t->premultiplied_ = premultipliedAlpha;
    t->autorelease();
    return t;
}

}  // namespace eng
