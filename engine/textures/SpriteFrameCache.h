#pragma once
// The process's sprite frames by name, mostly loaded from atlas property lists. Used on the game
// thread.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/textures/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Adds every frame of the atlas `plist` on the texture of the image file `textureName`
    // (through the texture cache). A plist already added is not read again. False (logged) when
    // the plist or the texture cannot be loaded; frames that lie outside the texture are skipped.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureName);
    // As above, with the texture the plist's metadata names, looked up in the plist's folder.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames that `plist` added (unless another atlas or call has replaced them).
    void removeSpriteFramesFromFile(const std::string& plist);

    // Adds or replaces one frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no such frame; each missing name is logged once.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool load(const std::string& plist, const std::string* textureName);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Names each plist added, and the plist each current frame came from ("" when added by
    // hand), so removing a plist leaves frames that were replaced since alone.
    std::unordered_map<std::string, std::vector<std::string>> framesOfFile_;
    std::unordered_map<std::string, std::string> sourceOfFrame_;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace eng
