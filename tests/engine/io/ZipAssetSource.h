#pragma once
// An asset source that reads a zip archive through minizip, as an Android build reads the
// assets of its APK (which is a zip archive): the archive's entries appear under `mount`
// ("/apk/" makes the entry "assets/a.xml" the path "/apk/assets/a.xml").
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/AssetSource.h"

namespace iotest {

class ZipAssetSource : public eng::AssetSource {
public:
    ZipAssetSource(const std::string& archivePath, std::string mount);
    ~ZipAssetSource() override;
    ZipAssetSource(const ZipAssetSource&) = delete;
    ZipAssetSource& operator=(const ZipAssetSource&) = delete;

    bool isOpen() const { return archive_ != nullptr; }
    bool isFile(const std::string& path) const override;
    Read read(const std::string& path, std::string& bytes) const override;

private:
    // The entry name of `path`, or "" when the path is not under the mount.
    std::string entryOf(const std::string& path) const;

    void* archive_ = nullptr;  // unzFile
    std::string mount_;
    std::set<std::string> files_;
    mutable std::mutex mutex_;  // one archive cursor
};

// Writes a zip archive of (entry name, bytes) pairs; `compress` deflates them, else they are stored.
bool writeZip(const std::string& archivePath, const std::vector<std::pair<std::string, std::string>>& entries,
              bool compress);

}  // namespace iotest
