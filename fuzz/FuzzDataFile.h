#pragma once
// The game's XML tables are read by file name: a fuzz input is written to a file of the chosen
// name in a private folder and read from there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "fuzz/FuzzChecks.h"
#include "ui/TovaParserXml.h"

namespace fuzz {

// Kept for the whole run (never destroyed, so the exit handler may still use it) and removed at exit.
inline const std::string& dataFolder() {
    static const std::string* const folder = [] {
        auto* dir = new std::string("/tmp/mr-fuzz-" + std::to_string(getpid()) + "/");
        std::filesystem::create_directories(*dir);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dataFolder(), ignored);
        });
        eng::setLogSink([](const std::string&) {});
        return dir;
    }();
    return *folder;
}

// Writes the input as `name` and reads it into its store. Whether the read succeeded.
inline bool readAsDataFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string& folder = dataFolder();
    {
        std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good());
    }
    return TovaParserXml::parserWithFile(name.c_str(), folder.c_str()) != nullptr;
}

}  // namespace fuzz
