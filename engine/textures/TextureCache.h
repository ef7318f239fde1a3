#pragma once
// The process's textures by name: each image file is decoded once and shared by every sprite
// that shows it. Used on the game thread.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/textures/ImageDecodeWorkers.h"
#include "engine/textures/Texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& instance();

    // The texture of the image file `name` (found through the file search paths), loaded on first
    // use and kept under `name`. Null when the file is missing or not a usable image; each name's
    // failure is logged once.
    // A name whose decoding prefetchImages started is adopted here: the game thread waits only
    // when its worker is not done yet.
    Texture* addImage(const std::string& name);
    // Starts decoding the image files `names` on the worker threads, so that a later addImage
    // of each only adopts the finished picture. Each file is looked up and opened here; names
    // already held, already on their way or without a file are left to addImage.
    void prefetchImages(const std::vector<std::string>& names);
    // Names whose decoding has started and that addImage has not yet adopted.
    size_t getPendingCount() const { return pending_.size(); }
    // Stores a texture made elsewhere (render targets, downloaded pictures) under `key`.
    void addTexture(Texture* texture, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;
    // Forgets the texture (or one on its way); sprites that show it keep their own reference.
    void removeTextureForKey(const std::string& key);
    // Forgets the textures nothing but the cache holds (they load again on their next use).
    void removeUnusedTextures();
    // Forgets every texture, every one on its way and every failure already reported.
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
    struct Pending {
        std::string fullPath;
        std::shared_ptr<ImageDecodeWorkers::Job> job;
    };
    Texture* adopt(const std::string& name, Pending pending);

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, Pending> pending_;
    std::unordered_set<std::string> reportedFailures_;
};

}  // namespace eng
