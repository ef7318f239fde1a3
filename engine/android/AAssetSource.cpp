#include "engine/android/AAssetSource.h"

#include <android/asset_manager.h>

#include <memory>

namespace eng {

namespace {
struct AssetCloser {
    void operator()(AAsset* asset) const { AAsset_close(asset); }
};
using AssetHandle = std::unique_ptr<AAsset, AssetCloser>;
}  // namespace

AAssetSource::AAssetSource(AAssetManager* manager, std::string mount) : manager_(manager), mount_(std::move(mount)) {
    if (!mount_.empty() && mount_.back() != '/') mount_ += '/';
}

std::string AAssetSource::assetName(const std::string& path) const {
    if (path.size() <= mount_.size() || path.compare(0, mount_.size(), mount_) != 0) return "";
    return path.substr(mount_.size());
}

bool AAssetSource::isFile(const std::string& path) const {
    const std::string name = assetName(path);
    if (name.empty() || !manager_) return false;
    return AssetHandle(AAssetManager_open(manager_, name.c_str(), AASSET_MODE_UNKNOWN)) != nullptr;
}

AssetSource::Read AAssetSource::read(const std::string& path, std::string& bytes) const {
    bytes.clear();
    const std::string name = assetName(path);
    if (name.empty() || !manager_) return Read::kMissing;
    AssetHandle asset(AAssetManager_open(manager_, name.c_str(), AASSET_MODE_BUFFER));
    if (!asset) return Read::kMissing;
    const off64_t length = AAsset_getLength64(asset.get());
    if (length < 0) return Read::kUnreadable;
    const size_t size = static_cast<size_t>(length);
    // An uncompressed asset lies in memory as it is; a compressed one may have no buffer.
    if (const void* buffer = AAsset_getBuffer(asset.get())) {
        bytes.assign(static_cast<const char*>(buffer), size);
        return Read::kRead;
    }
    bytes.resize(size);
    size_t got = 0;
    // A read may deliver less than asked: keep reading until the length is there or the asset ends.
    while (got < size) {
        const int n = AAsset_read(asset.get(), &bytes[got], size - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // Longer than its length says, or shorter: either way not the asset's bytes.
    char extra;
    if (got != size || AAsset_read(asset.get(), &extra, 1) != 0) {
        bytes.clear();
        return Read::kUnreadable;
    }
    return Read::kRead;
}

}  // namespace eng
