#include "engine/textures/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/ImageLoader.h"

namespace eng {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();

    FileUtils& files = FileUtils::instance();
    const std::string fullPath = files.fullPathForFilename(name);
    const bool firstFailure = reportedFailures_.count(name) == 0;
    if (fullPath.empty()) {
        if (firstFailure) log("TextureCache: no image file \"%s\"", name.c_str());
        reportedFailures_.insert(name);
        return nullptr;
    }
    std::string error;
    Texture* texture = createTextureFromFileData(files.getDataFromFile(fullPath), fullPath, &error);
    if (!texture) {
        if (firstFailure) log("TextureCache: cannot load \"%s\": %s", fullPath.c_str(), error.c_str());
        reportedFailures_.insert(name);
        return nullptr;
    }
    reportedFailures_.erase(name);
    textures_[name] = texture;
    return texture;
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture) return;
    textures_[key] = texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedFailures_.clear();
}

}  // namespace eng
