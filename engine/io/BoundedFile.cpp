/*
 * Opens the path once, then takes the file's status and its bytes from that same descriptor, so a
 * file swapped in under the name cannot slip past the checks. One result value steers the rest: a
 * failed check keeps the read loop from starting, and each outcome after the open reaches the same
 * close.
 */
#include "engine/io/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

BoundedReadResult readBoundedFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& reason) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A link whose target does not exist also ends here.
        if (errno == ENOENT) return BoundedReadResult::kMissing;
        reason = std::strerror(errno);
        return BoundedReadResult::kFailed;
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    struct stat st {};
    BoundedReadResult result = BoundedReadResult::kRead;
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        result = BoundedReadResult::kFailed;
    } else if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file";
        result = BoundedReadResult::kNotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        reason = tooLarge;
        result = BoundedReadResult::kTooLarge;
    }
    char buf[16384];
    while (result == BoundedReadResult::kRead) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // Only a zero read ends the file, not the size found earlier; with a cap of 10, exactly 10
        // bytes pass and an 11th fails.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            result = BoundedReadResult::kFailed;
        } else if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            // It grew since its status was taken.
            reason = tooLarge;
            result = BoundedReadResult::kTooLarge;
        } else {
            bytes.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // Pieces appended before a later failure must not reach the caller.
    if (result != BoundedReadResult::kRead) bytes.clear();
    return result;
}

}  // namespace eng
