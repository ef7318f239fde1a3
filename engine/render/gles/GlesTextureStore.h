#pragma once
// The GPU copies of engine textures for one OpenGL ES 2.0 context. Each texture is uploaded once
// (again only when its pixels change), premultiplied, and shrunk when it is larger than the
// context can hold. A texture read from a file can then let go of its own pixels: restore()
// decodes its file again. Copies of textures that go away are deleted (TextureObserver).
#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/textures/Texture.h"

namespace eng {

class GlesTextureStore : public TextureObserver {
public:
    GlesTextureStore();
    ~GlesTextureStore();
    GlesTextureStore(const GlesTextureStore&) = delete;
    GlesTextureStore& operator=(const GlesTextureStore&) = delete;

    // The GL name of `texture`'s copy, uploaded as needed; 0 (logged once for the texture) when
    // it cannot be drawn. Leaves the uploaded texture bound when it uploads.
    GLuint nameFor(const Texture* texture);

    // The largest side the context holds (GL_MAX_TEXTURE_SIZE, or less).
    void setMaxSide(int texels) { maxSide_ = texels > 0 ? texels : 1; }
    int maxSide() const { return maxSide_; }
    // Whether textures read from files drop their pixels once uploaded (on by default).
    void setReleasePixels(bool on) { releasePixels_ = on; }

    // Deletes every copy (the context is current).
    void deleteAll();
    // The context is gone: forgets every GL name without a GL call.
    void forgetNames();
    // In a new current context: uploads every live texture again; false when one could not be.
    bool restoreAll();

    size_t gpuBytes() const { return gpuBytes_; }
    size_t size() const { return entries_.size(); }
    uint64_t bytesUploaded() const { return bytesUploaded_; }
    uint64_t uploads() const { return uploads_; }

    void textureDestroyed(const Texture* texture) override;

private:
    struct Entry {
        uint64_t id = 0;  // the texture's, so a new texture at a freed address is not mistaken
        GLuint name = 0;
        uint32_t version = 0;
        size_t bytes = 0;
        bool unusable = false;  // failed, and logged
    };
    bool upload(const Texture& texture, Entry& entry);
    void drop(Entry& entry);

    std::unordered_map<const Texture*, Entry> entries_;
    const Texture* last_ = nullptr;  // consecutive quads mostly share their texture
    GLuint lastName_ = 0;
    uint32_t lastVersion_ = 0;
    int maxSide_ = 2048;
    bool releasePixels_ = true;
    size_t gpuBytes_ = 0;
    uint64_t bytesUploaded_ = 0, uploads_ = 0;
};

}  // namespace eng
