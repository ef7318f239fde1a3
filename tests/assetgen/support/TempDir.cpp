/*
 * Makes a uniquely named directory for a test, fills it with files on request and removes it with
 * its contents on destruction.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace agtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "assetgen-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream(file(name), std::ios::binary) << text;
}

}  // namespace agtest
