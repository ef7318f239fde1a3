#include "engine/io/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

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

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename durable: the folder entry itself must reach the disk.
bool syncDirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withTrailingSlash(path));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f) {
        log("FileUtils: cannot open \"%s\"", name.c_str());
        return "";
    }
    std::string data;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        log("FileUtils: error reading \"%s\"", path.c_str());
        return "";
    }
    return data;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        log("FileUtils: empty writable folder ignored");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        log("FileUtils: cannot create writable folder \"%s\"", dir.c_str());
        return false;
    }
    writablePath_ = withTrailingSlash(dir);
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
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("FileUtils: cannot create \"" + temp + "\": " + std::strerror(errno));
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return fail("FileUtils: cannot write \"" + temp + "\": " + std::strerror(err));
    }
    if (beforeRename_ && !beforeRename_(temp, target)) {
        return fail("FileUtils: write of \"" + target + "\" stopped before the rename");
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return fail("FileUtils: cannot replace \"" + target + "\": " + std::strerror(err));
    }
    if (!syncDirectoryOf(target)) {
        // The new contents are in place; only their durability across a power cut is in doubt.
        log("FileUtils: cannot sync the folder of \"%s\"", target.c_str());
    }
    return true;
}

void FileUtils::reset() {
    searchPaths_.clear();
    writablePath_.clear();
    beforeRename_ = nullptr;
}

}  // namespace eng
