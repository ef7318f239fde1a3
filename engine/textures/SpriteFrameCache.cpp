/*
 * Turns atlas descriptions into named frames that share one texture, and records which plist each
 * name came from. Loading resolves the plist, reads its description and gets the texture from
 * TextureCache before it touches the maps, so a failed load leaves no trace and can be tried
 * again. The maps have to change together: a name's recorded source decides whether removing a
 * plist may take the frame away.
 */
#include "engine/textures/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/AtlasDescription.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {

// Keeps the slash so that a file name can be appended directly: "ui/a.plist" gives "ui/", and a
// bare "a.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The rect holds the unrotated size, so a rotated frame swaps its sides here. A 30x50 frame stored
// rotated at x = 100 covers 50 pixels across and needs a texture at least 150 wide.
bool liesInside(const AtlasFrameDescription& f, const Texture& texture) {
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x + w <= float(texture.getPixelsWide()) && f.rect.origin.y + h <= float(texture.getPixelsHigh());
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureName) {
    return load(plist, &textureName);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, nullptr); }

// The key is the name exactly as the caller wrote it, not the resolved path, so two spellings of
// one file count as two atlases.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesOfFile_.count(plist) != 0;
}

bool SpriteFrameCache::load(const std::string& plist, const std::string* textureName) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    FileUtils& files = FileUtils::instance();
    const std::string fullPath = files.fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("SpriteFrameCache: no atlas file \"%s\"", plist.c_str());
        return false;
    }
    AtlasDescription atlas;
    if (!readAtlasDescriptionFile(fullPath, plist, atlas)) return false;

    std::string texturePath;
    if (textureName) {
        texturePath = *textureName;
    } else if (!atlas.textureFileName.empty()) {
        texturePath = folderOf(plist) + atlas.textureFileName;
    } else {
        log("SpriteFrameCache: \"%s\" names no texture", plist.c_str());
        return false;
    }
    Texture* texture = TextureCache::instance().addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: no texture \"%s\" for \"%s\"", texturePath.c_str(), plist.c_str());
        return false;
    }

    // Creating this entry is what marks the plist as loaded, even if every frame is then skipped.
    auto& added = framesOfFile_[plist];
    for (const AtlasFrameDescription& f : atlas.frames) {
        if (!liesInside(f, *texture)) {
            log("SpriteFrameCache: frame \"%s\" in \"%s\" lies outside its texture", f.name.c_str(), plist.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        addSpriteFrame(frame, f.name);
        // Must follow addSpriteFrame, which erases the name's source.
        sourceOfFrame_[f.name] = plist;
        added.push_back(f.name);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto file = framesOfFile_.find(plist);
    if (file == framesOfFile_.end()) return;
    for (const std::string& name : file->second) {
        auto source = sourceOfFrame_.find(name);
        // If plists A and B both define "coin" and B was loaded last, the source is B, so removing
        // A leaves the frame in place.
        if (source == sourceOfFrame_.end() || source->second != plist) continue;
        frames_.erase(name);
        sourceOfFrame_.erase(source);
    }
    framesOfFile_.erase(file);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frames_[name] = frame;
    // Without a source the frame counts as added by hand, and removing a plist that once supplied
    // this name no longer touches it.
    sourceOfFrame_.erase(name);
    reportedMissing_.erase(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found != frames_.end()) return found->second.get();
    if (reportedMissing_.insert(name).second) log("SpriteFrameCache: no sprite frame \"%s\"", name.c_str());
    return nullptr;
}

// The plist that supplied the frame still counts as loaded, so adding it again does not bring the
// frame back until removeSpriteFramesFromFile has dropped its entry.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
    sourceOfFrame_.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
    sourceOfFrame_.clear();
    reportedMissing_.clear();
}

}  // namespace eng
