#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/Storage.h"

namespace eng {

namespace {

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string currentDirectory() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    return ec ? std::string("./") : withTrailingSlash(dir);
}

// Reads `file` (of `size` bytes by its status) to its end.
bool readAll(FileUtils::InputFile& file, size_t size, std::string& bytes) {
    bytes.resize(size);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // Reached the size found: done unless it was 0 (some special files report none) or the
            // file grew since; a read of a small spare piece tells which.
            bytes.resize(got + (size == 0 ? 16384 : 4096));
        }
        const long n = file.read(&bytes[got], bytes.size() - got);
        if (n < 0) {
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got == size && size != 0) break;
    }
    bytes.resize(got);
    return true;
}

enum class OpenResult { kOpen, kMissing, kUnreadable };

// Opens `path` for reading when it is a regular file. A name that exists as a regular file but
// cannot be opened is kUnreadable (it is still the file a lookup finds); anything else that
// fails is kMissing.
OpenResult openRegularFile(const std::string& path, int& fd, size_t& size) {
    // Non-blocking, so that a FIFO in the way fails the type check instead of waiting for a writer.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return isRegularFile(path) ? OpenResult::kUnreadable : OpenResult::kMissing;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return OpenResult::kMissing;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size = static_cast<size_t>(st.st_size);
    return OpenResult::kOpen;
}

}  // namespace

FileUtils& FileUtils::instance() {
    // Never destroyed: the store's writer thread may still write through it while the process exits.
    static FileUtils* utils = new FileUtils();
    return *utils;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withTrailingSlash(path));
}

bool FileUtils::isFile(const std::string& path) const {
    return (assetSource_ && assetSource_->isFile(path)) || isRegularFile(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isFile(name) ? name : "";
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getDataFromFile(const std::string& name) const {
    std::string data;
    std::string path;
    switch (readFile(name, data, &path)) {
        case ReadResult::kRead: break;
        case ReadResult::kMissing: log("FileUtils: cannot open \"%s\"", name.c_str()); break;
        case ReadResult::kUnreadable:
            // Found but not opened (no path yet), or opened and failed while reading.
            if (path.empty()) log("FileUtils: cannot open \"%s\"", name.c_str());
            else log("FileUtils: error reading \"%s\"", path.c_str());
            break;
    }
    return data;
}

FileUtils::ReadResult FileUtils::readFile(const std::string& name, std::string& bytes, std::string* fullPath) const {
    bytes.clear();
    InputFile file;
    const ReadResult opened = openFile(name, file, fullPath);
    if (opened != ReadResult::kRead) return opened;
    if (file.inMemory_) {
        bytes = std::move(file.memory_);
        return ReadResult::kRead;
    }
    return readAll(file, file.size(), bytes) ? ReadResult::kRead : ReadResult::kUnreadable;
}

FileUtils::ReadResult FileUtils::openFile(const std::string& name, InputFile& file, std::string* fullPath) const {
    if (fullPath) fullPath->clear();
    file.close();
    if (name.empty()) return ReadResult::kMissing;
    // The asset source's file at `path`, read whole; false when the source does not hold it.
    auto tryAssetSource = [&](const std::string& path, ReadResult& result) {
        if (!assetSource_) return false;
        switch (assetSource_->read(path, file.memory_)) {
            case AssetSource::Read::kMissing: return false;
            case AssetSource::Read::kUnreadable: result = ReadResult::kUnreadable; return true;
            case AssetSource::Read::kRead: break;
        }
        file.inMemory_ = true;
        file.size_ = file.memory_.size();
        if (fullPath) *fullPath = path;
        if (openObserver_) openObserver_(path);
        result = ReadResult::kRead;
        return true;
    };
    // Same order as fullPathForFilename, but each candidate is opened at once instead of being
    // looked at first: one path walk per file instead of two.
    auto tryPath = [&](const std::string& path, ReadResult& result) {
        if (tryAssetSource(path, result)) return true;
        switch (openRegularFile(path, file.fd_, file.size_)) {
            case OpenResult::kMissing: return false;
            case OpenResult::kUnreadable: result = ReadResult::kUnreadable; return true;
            case OpenResult::kOpen: break;
        }
        if (fullPath) *fullPath = path;
        if (openObserver_) openObserver_(path);
        result = ReadResult::kRead;
        return true;
    };
    ReadResult result = ReadResult::kMissing;
    if (name.front() == '/') {
        tryPath(name, result);
        return result;
    }
    std::string candidate;
    for (const auto& dir : searchPaths_) {
        candidate.assign(dir).append(name);
        if (tryPath(candidate, result)) return result;
    }
    return result;
}

FileUtils::InputFile::~InputFile() { close(); }

void FileUtils::InputFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    inMemory_ = false;
    memory_.clear();
    offset_ = 0;
}

long FileUtils::InputFile::read(char* into, size_t length) {
    if (inMemory_) {
        const size_t n = std::min(length, memory_.size() - offset_);
        std::memcpy(into, memory_.data() + offset_, n);
        offset_ += n;
        return static_cast<long>(n);
    }
    if (fd_ < 0) return -1;
    for (;;) {
        const ssize_t n = ::read(fd_, into, length);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return -1;
    }
}

bool FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        log("FileUtils: empty writable folder ignored");
        return false;
    }
    // Made absolute once, here: every name below it is then taken as it is, whatever the
    // current directory becomes later.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, ec).lexically_normal();
    if (!ec) std::filesystem::create_directories(absolute, ec);
    if (ec || !std::filesystem::is_directory(absolute, ec)) {
        log("FileUtils: cannot create writable folder \"%s\"", dir.c_str());
        return false;
    }
    writablePath_ = withTrailingSlash(absolute.string());
    return true;
}

std::string FileUtils::getWritablePath() const {
    return writablePath_.empty() ? currentDirectory() : writablePath_;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error) {
            *error = message;
        } else {
            log("%s", message.c_str());
        }
        return false;
    };
    if (path.empty()) return fail("FileUtils: atomic write without a path");
    const std::string target = path.front() == '/' ? path : getWritablePath() + path;
    const std::string temp = target + ".tmp";
    Storage& storage = Storage::current();
    int fd = -1;
    int err = storage.createForWrite(temp, fd);
    if (err != 0) return fail("FileUtils: cannot create \"" + temp + "\": " + std::strerror(err));
    err = storage.writeAll(fd, bytes.data(), bytes.size());
    if (err == 0) err = storage.sync(fd);
    const int closeErr = storage.close(fd);
    if (err == 0) err = closeErr;
    if (err != 0) {
        storage.remove(temp);
        return fail("FileUtils: cannot write \"" + temp + "\": " + std::strerror(err));
    }
    if (beforeRename_ && !beforeRename_(temp, target)) {
        return fail("FileUtils: write of \"" + target + "\" stopped before the rename");
    }
    err = storage.rename(temp, target);
    if (err != 0) {
        storage.remove(temp);
        return fail("FileUtils: cannot replace \"" + target + "\": " + std::strerror(err));
    }
    if (storage.syncFolder(std::filesystem::path(target).parent_path().string()) != 0) {
        // The new contents are in place; only their durability across a power cut is in doubt.
        log("FileUtils: cannot sync the folder of \"%s\"", target.c_str());
    }
    return true;
}

void FileUtils::reset() {
    searchPaths_.clear();
    writablePath_.clear();
    beforeRename_ = nullptr;
    openObserver_ = nullptr;
    assetSource_ = nullptr;
}

}  // namespace eng
