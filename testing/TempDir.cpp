/*
 * Makes uniquely named folders under the system's temporary folder and deletes them again, either
 * by hand or through TempDir's scope.
 */
#include "testing/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace mrtest {

std::string makeTempDir(const std::string& prefix) {
    std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    return made ? std::string(made) + "/" : std::string();
}

void removeTree(const std::string& path) {
    if (path.empty()) return;
    // With an error code remove_all reports failure without throwing, which matters when the
    // destructor calls this.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

TempDir::TempDir(const std::string& prefix) {
    path_ = makeTempDir(prefix);
    if (path_.empty()) throw std::runtime_error("cannot make a temporary folder for " + prefix);
    // Drops the trailing "/" because file() adds its own.
    path_.pop_back();
}

TempDir::~TempDir() { removeTree(path_); }

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    const std::string full = file(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
}

}  // namespace mrtest
