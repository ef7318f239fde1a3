#pragma once
// A fresh folder under the system temp folder, removed with everything in it at scope end.
#include <filesystem>
#include <string>

namespace agtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

}  // namespace agtest
