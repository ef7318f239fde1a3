/*
 * Loads armature descriptions from files and keeps them in two maps, one by file path for
 * registration and one by armature name for lookup. Registering takes a description read ahead if
 * there is one, otherwise reads the file, then loads its atlas and counts one more user of that
 * frame list. Removing undoes these steps and drops the sprite frames once the count reaches zero.
 * Descriptions are held by shared pointer, so one handed out earlier outlives its registration.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureDataReader.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/ImageLoader.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace eng {

ArmatureDataManager& ArmatureDataManager::instance() {
    static ArmatureDataManager manager;
    return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    return addArmatureFileInfo("", "", configFilePath);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    // A registered path returns before anything is read, so a second call with a different picture
    // or frame list changes nothing.
    if (files_.count(configFilePath)) return true;
    FileUtils& files = FileUtils::instance();
    if (configFilePath.empty() || !files.isFileExist(configFilePath)) {
        log("ArmatureDataManager: no armature file '%s'", configFilePath.c_str());
        return false;
    }
    std::string error;
    std::shared_ptr<ArmatureData> data;
    // A description read ahead is used once: it moves out of the map here, so registering the file
    // again after a removal reads it afresh.
    auto ahead = prefetched_.find(configFilePath);
    if (ahead != prefetched_.end()) {
        data = std::move(ahead->second);
        prefetched_.erase(ahead);
    } else {
        data = readFile(configFilePath, error);
    }
    if (!data) {
        log("ArmatureDataManager: armature file '%s' %s", configFilePath.c_str(), error.c_str());
        return false;
    }

    // The caller's atlas wins over the one the description names.
    std::string plist = plistPath.empty() ? data->atlasPlist : plistPath;
    // The choice hangs on plistPath alone, so frame list and picture come from the same source:
    // with an empty plistPath, imagePath is not used.
    std::string texture = plistPath.empty() ? data->atlasTexture : imagePath;
    if (!plist.empty()) {
        SpriteFrameCache& cache = SpriteFrameCache::instance();
        if (texture.empty())
            cache.addSpriteFramesWithFile(plist);
        else
            cache.addSpriteFramesWithFile(plist, texture);
        ++frameListUsers_[plist];
    }

    FileRecord record{data, plist};
    // A later file with the same armature name takes over the lookup, while the earlier one stays
    // in files_ and can come back on removal.
    byName_[data->name] = data;
    files_.emplace(configFilePath, std::move(record));
    return true;
}

std::shared_ptr<ArmatureData> ArmatureDataManager::readFile(const std::string& configFilePath,
                                                          std::string& error) const {
    const std::string text = FileUtils::instance().getDataFromFile(configFilePath);
    if (text.empty()) {
        error = "is empty or unreadable";
        return nullptr;
    }
    return readArmatureData(text, error);
}

void ArmatureDataManager::prefetchArmatureFileInfo(const std::string& configFilePath) {
    // The serial reference reads nothing ahead, as the engine did before.
    if (serialZlibDecoding()) return;
    if (files_.count(configFilePath) || prefetched_.count(configFilePath)) return;
    if (configFilePath.empty() || !FileUtils::instance().isFileExist(configFilePath)) return;
    std::string error;
    std::shared_ptr<ArmatureData> data = readFile(configFilePath, error);
    // Nothing is logged or stored on failure, so the later registration reads the file again and
    // reports the reason.
    if (!data) return;
    if (!data->atlasPlist.empty() && !data->atlasTexture.empty())
        TextureCache::instance().prefetchImages({data->atlasTexture});
    prefetched_.emplace(configFilePath, std::move(data));
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto it = files_.find(configFilePath);
    if (it == files_.end()) return;
    // Moved out before the erase, because the name and the frame list are still needed below.
    FileRecord record = std::move(it->second);
    files_.erase(it);
    auto named = byName_.find(record.data->name);
    // Compares pointers, not names: if another file has since taken over the name, its entry must
    // stay.
    if (named != byName_.end() && named->second == record.data) {
        byName_.erase(named);
        // Another file describing the same armature takes over again.
        for (const auto& file : files_)
            if (file.second.data->name == record.data->name) byName_[record.data->name] = file.second.data;
    }
    if (!record.plist.empty()) releaseFrameList(record.plist);
}

void ArmatureDataManager::releaseFrameList(const std::string& plist) {
    auto it = frameListUsers_.find(plist);
    if (it == frameListUsers_.end()) return;
    // With two files on one frame list the count goes from 2 to 1 and the frames stay; the second
    // removal brings it to 0 and drops them.
    if (--it->second > 0) return;
    frameListUsers_.erase(it);
    SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void ArmatureDataManager::logOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) log("%s", line.c_str());
}

void ArmatureDataManager::reset() {
    files_.clear();
    byName_.clear();
    frameListUsers_.clear();
    reported_.clear();
    prefetched_.clear();
}

}  // namespace eng
