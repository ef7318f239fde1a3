#pragma once
// Where FileUtils reads files from before the file system: an archive, such as the APK whose
// assets an Android build reads. Its files are addressed by paths of its own (for an archive,
// an absolute prefix it is mounted at, e.g. "/apk/assets/..."), which go into the search paths
// like folders. A path the source does not hold is looked for in the file system.
#include <string>

namespace eng {

class AssetSource {
public:
    enum class Read { kRead, kMissing, kUnreadable };

    virtual ~AssetSource() = default;
    // Whether `path` (a search path followed by a name, or an absolute name) is a file here.
    virtual bool isFile(const std::string& path) const = 0;
    // The whole file at `path` into `bytes`; kMissing when the source does not hold it,
    // kUnreadable when it does but cannot read it (`bytes` is then empty).
    virtual Read read(const std::string& path, std::string& bytes) const = 0;
};

}  // namespace eng
