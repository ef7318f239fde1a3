/*
 * Indexes the entry names of a zip archive once, at construction, and answers file queries from
 * that index. Reading goes back to minizip, whose handle has a single current entry, so locating,
 * opening, reading and closing must run as one unit under the mutex. The index does not change
 * after the constructor, so lookups take no lock. A separate function writes archives.
 */
#include "tests/engine/io/ZipAssetSource.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <vector>

namespace iotest {

ZipAssetSource::ZipAssetSource(const std::string& archivePath, std::string mount) : mount_(std::move(mount)) {
    unzFile zip = unzOpen64(archivePath.c_str());
    if (!zip) return;
    archive_ = zip;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
        const std::string entry(name);
        // Names ending in a slash are directory entries, so they never count as files.
        if (!entry.empty() && entry.back() != '/') files_.insert(entry);
    }
}

ZipAssetSource::~ZipAssetSource() {
    if (archive_) unzClose(static_cast<unzFile>(archive_));
}

std::string ZipAssetSource::entryOf(const std::string& path) const {
    // A path equal to the mount also gives "", so an empty result always means no entry.
    if (path.size() <= mount_.size() || path.compare(0, mount_.size(), mount_) != 0) return "";
    return path.substr(mount_.size());
}

bool ZipAssetSource::isFile(const std::string& path) const {
    const std::string entry = entryOf(path);
    return !entry.empty() && files_.count(entry) != 0;
}

eng::AssetSource::Read ZipAssetSource::read(const std::string& path, std::string& bytes) const {
    bytes.clear();
    // An archive that failed to open has an empty index, so a null handle never gets past this
    // check.
    if (!isFile(path)) return Read::kMissing;
    std::lock_guard<std::mutex> lock(mutex_);
    auto zip = static_cast<unzFile>(archive_);
    unz_file_info64 info{};
    // The 1 asks for case-sensitive matching, in line with the exact lookup in files_.
    if (unzLocateFile(zip, entryOf(path).c_str(), 1) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(zip) != UNZ_OK) {
        return Read::kUnreadable;
    }
    bytes.resize(static_cast<size_t>(info.uncompressed_size));
    size_t got = 0;
    int n = 0;
    // One call may return fewer bytes than asked; 0 means the end and a negative value an error.
    // An empty entry skips the loop and still counts as whole.
    while (got < bytes.size() &&
           (n = unzReadCurrentFile(zip, &bytes[got], static_cast<unsigned>(bytes.size() - got))) > 0) {
        got += static_cast<size_t>(n);
    }
    // Closing checks the entry's CRC once it was read to its end.
    const bool whole = got == bytes.size() && n >= 0;
    // The close stands first so that it also runs after a short read.
    if (unzCloseCurrentFile(zip) != UNZ_OK || !whole) {
        bytes.clear();
        return Read::kUnreadable;
    }
    return Read::kRead;
}

bool writeZip(const std::string& archivePath, const std::vector<std::pair<std::string, std::string>>& entries,
              bool compress) {
    zipFile zip = zipOpen64(archivePath.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       compress ? Z_DEFLATED : 0, compress ? Z_BEST_COMPRESSION : 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // After a failure the loop skips its remaining calls, but zipClose still runs and releases the
    // handle.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace iotest
