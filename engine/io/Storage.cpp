#include "engine/io/Storage.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace eng {

namespace {

Storage& systemStorage() {
    static Storage* storage = new Storage();  // never destroyed: a writer may still use it at exit
    return *storage;
}

std::atomic<Storage*> g_current{nullptr};

int errorOf(int result) { return result == 0 ? 0 : errno; }

}  // namespace

int Storage::createForWrite(const std::string& path, int& fd) {
    // Whatever is left under the name (a temporary file of a cut write, or a FIFO or a link put
    // there) is removed, and a new file is made: never opened through a link, never a FIFO that
    // blocks the writer. A folder there is not removed, and the open fails on it.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM) return errno;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd < 0 ? errno : 0;
}

int Storage::writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return 0;
}

int Storage::sync(int fd) { return errorOf(::fsync(fd)); }

int Storage::close(int fd) { return errorOf(::close(fd)); }

int Storage::rename(const std::string& from, const std::string& to) {
    return errorOf(::rename(from.c_str(), to.c_str()));
}

int Storage::syncFolder(const std::string& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = errorOf(::fsync(fd));
    ::close(fd);
    return err;
}

void Storage::remove(const std::string& path) { ::unlink(path.c_str()); }

Storage& Storage::current() {
    Storage* s = g_current.load(std::memory_order_acquire);
    return s ? *s : systemStorage();
}

void Storage::setCurrent(Storage* storage) { g_current.store(storage, std::memory_order_release); }

}  // namespace eng
