#pragma once
// The APK's assets through the NDK's asset manager. Files are addressed under a mount point
// ("/android_asset/param.xml" is the asset "param.xml"), which goes first in the search paths.
// The manager is the system's and outlives the source (the activity's AssetManager is held by
// the Java side for the app's life). Safe from several threads, as the asset manager is.
#include <string>

#include "engine/io/AssetSource.h"

struct AAssetManager;

namespace eng {

class AAssetSource : public AssetSource {
public:
    static constexpr const char* kMount = "/android_asset/";

    explicit AAssetSource(AAssetManager* manager, std::string mount = kMount);

    bool isFile(const std::string& path) const override;
    Read read(const std::string& path, std::string& bytes) const override;

private:
    // The asset name of `path`, or "" when the path is not under the mount point.
    std::string assetName(const std::string& path) const;

    AAssetManager* manager_;
    std::string mount_;
};

}  // namespace eng
