/*
 * Reads whole files and replaces a file only when its content differs. writeIfChanged compares
 * first, then writes a neighbouring .tmp file and renames it over the target.
 */
#include "io/OutputWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ag {

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

WriteResult writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<uint8_t> existing;
    // An unreadable or absent target counts as changed, so it falls through to the write.
    if (readWholeFile(path, existing) && existing == bytes) return WriteResult::Unchanged;
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "cannot create folder " + target.parent_path().string() + ": " + ec.message();
        return WriteResult::Failed;
    }
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the buffer, so a late failure such as a full disk is
        // noticed.
        out.close();
        if (!out) {
            error = "cannot write " + temp;
            fs::remove(temp, ec);
            return WriteResult::Failed;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot rename " + temp + " to " + path + ": " + ec.message();
        // The message is built before this call because remove overwrites ec.
        fs::remove(temp, ec);
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

}  // namespace ag
