#pragma once
// Temporary folders for tests, benchmarks and fuzz targets: fresh and empty under the system's
// temporary folder, removed with everything in them.
#include <string>

namespace mrtest {

// A fresh empty folder named <prefix>-XXXXXX, as a path ending in "/"; empty when it cannot be
// made. removeTree takes it away again.
std::string makeTempDir(const std::string& prefix);
void removeTree(const std::string& path);

// A fresh folder for one scope, removed with everything in it at the scope's end. Throws
// std::runtime_error when it cannot be made.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "marblerush-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, without a trailing "/".
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes `bytes` to the file `name` (folders made as needed); returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

}  // namespace mrtest
