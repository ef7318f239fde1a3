#pragma once
// Registry of armature descriptions by armature name, loaded from ".ExportJson" / ".csb" files
// through the file utilities. Registering a file also loads its atlas into the sprite-frame
// cache: the picture and frame list given by the caller, or, when those are empty, the atlas
// the description names. A missing or malformed file gets one log line and registers nothing.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace eng {

class ArmatureDataManager {
public:
    static ArmatureDataManager& instance();

    // True when the description is registered (also when this file already was).
    bool addArmatureFileInfo(const std::string& configFilePath);
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    // Reads the description now and starts decoding the atlas picture it names on the texture
    // cache's workers (TextureCache::prefetchImages), so that a later addArmatureFileInfo of the
    // same file (with no atlas of its own) only registers. A file that cannot be read is left for
    // that call to report.
    void prefetchArmatureFileInfo(const std::string& configFilePath);

    // Forgets the armature registered from this file and drops its sprite frames from the cache
    // unless another registered file still uses the same frame list. Armatures already made keep
    // their data and frames.
    void removeArmatureFileInfo(const std::string& configFilePath);

    // Null when no armature of that name is registered.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    bool isFileRegistered(const std::string& configFilePath) const { return files_.count(configFilePath) > 0; }

    // Logs `line` the first time `key` is reported, so broken content does not flood the log.
    void logOnce(const std::string& key, const std::string& line);

    // Forgets every registration and every reported key (tests).
    void reset();

private:
    ArmatureDataManager() = default;

    struct FileRecord {
        std::shared_ptr<const ArmatureData> data;
        std::string plist;  // frame list loaded for it; "" when none
    };

    void releaseFrameList(const std::string& plist);
    // The description in the file, or null with the reason in `error`.
    std::shared_ptr<ArmatureData> readFile(const std::string& configFilePath, std::string& error) const;

    std::map<std::string, FileRecord> files_;                             // by config file path
    std::map<std::string, std::shared_ptr<const ArmatureData>> byName_;   // by armature name
    std::map<std::string, int> frameListUsers_;                           // plist -> registered files using it
    std::set<std::string> reported_;
    std::map<std::string, std::shared_ptr<ArmatureData>> prefetched_;     // read ahead, by config file path
};

}  // namespace eng
