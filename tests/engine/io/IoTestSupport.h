#pragma once
// Small helpers for the file tests: a fresh temporary folder and a log capture.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

namespace iotest {

using mrtest::TempDir;

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using LogCapture = mrtest::LogCapture;

}  // namespace iotest
