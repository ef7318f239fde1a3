#pragma once
// The process's textures by name: each image file is decoded once and shared by every sprite
// that shows it. Used on the game thread.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"
#include "engine/textures/Texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& instance();

    // The texture of the image file `name` (found through the file search paths), loaded on first
    // use and kept under `name`. Null when the file is missing or not a usable image; each name's
    // failure is logged once.
    Texture* addImage(const std::string& name);
    // Stores a texture made elsewhere (render targets, downloaded pictures) under `key`.
    void addTexture(Texture* texture, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;
    // Forgets the texture; sprites that show it keep their own reference.
    void removeTextureForKey(const std::string& key);
    // Forgets every texture and every failure already reported.
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // The pixel bytes of every texture held.
    size_t getTextureBytes() const {
        size_t n = 0;
        for (const auto& entry : textures_) n += entry.second ? entry.second->getPixels().size() : 0;
        return n;
    }

private:
    TextureCache() = default;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_set<std::string> reportedFailures_;
};

}  // namespace eng
