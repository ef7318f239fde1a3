/*
 * Maps image names to textures, decoding on demand or collecting pictures that prefetchImages
 * handed to the decode workers earlier. addImage looks first among the finished textures, then
 * among the pending jobs, and only then reads the file itself. Whichever way a picture arrives, a
 * failure is logged once per name until a load of that name succeeds or the cache is cleared.
 */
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
    auto pending = pending_.find(name);
    if (pending != pending_.end()) {
        Pending on = std::move(pending->second);
        // The entry goes before the result is known, so if the job failed, the next addImage for
        // this name reads the file afresh.
        pending_.erase(pending);
        return adopt(name, std::move(on));
    }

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
    // The map's reference keeps the texture alive; the one from its creation is autoreleased.
    textures_[name] = texture;
    return texture;
}

// Finishes a prefetched picture: takes the job's decoded image and makes the texture here, on the
// caller's side, rather than in the worker. Both a failed decode and a failed texture creation end
// in the same log line.
Texture* TextureCache::adopt(const std::string& name, Pending pending) {
    DecodedImage image;
    std::string error;
    Texture* texture = nullptr;
    if (pending.job->take(image, error)) texture = textureFromDecodedImage(std::move(image), pending.fullPath, error);
    if (!texture) {
        if (reportedFailures_.insert(name).second)
            log("TextureCache: cannot load \"%s\": %s", pending.fullPath.c_str(), error.c_str());
        return nullptr;
    }
    reportedFailures_.erase(name);
    textures_[name] = texture;
    return texture;
}

void TextureCache::prefetchImages(const std::vector<std::string>& names) {
    if (serialZlibDecoding()) return;
    FileUtils& files = FileUtils::instance();
    for (const std::string& name : names) {
        // Also covers a name listed twice, as its first occurrence is already pending.
        if (textures_.count(name) || pending_.count(name)) continue;
        auto file = std::make_unique<FileUtils::InputFile>();
        Pending pending;
        // A file that cannot be opened is passed over silently; addImage tries it again and
        // reports the failure when the picture is really wanted.
        if (files.openFile(name, *file, &pending.fullPath) != FileUtils::ReadResult::kRead) continue;
        pending.job = ImageDecodeWorkers::instance().submit(std::move(file));
        pending_.emplace(name, std::move(pending));
    }
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture) return;
    textures_[key] = texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(key);
    // Dropping the job too keeps a later addImage from adopting a picture requested before the
    // removal.
    pending_.erase(key);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only this map still holds the texture. Pending jobs are left
        // alone, and erase returns the next iterator, so the loop advances only in the other
        // branch.
        if (!it->second || it->second->referenceCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    pending_.clear();
    reportedFailures_.clear();
}

}  // namespace eng
