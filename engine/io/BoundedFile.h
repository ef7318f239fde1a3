#pragma once
// Reading a small file whole, safely, whatever is in its place: only a regular file is read, it
// is opened without blocking (a FIFO fails at once instead of waiting for a writer) and no more
// than a cap is read (a link to /dev/zero or a huge file fails instead of filling memory).
#include <cstddef>
#include <string>

namespace eng {

enum class BoundedReadResult {
    kRead,
    kMissing,     // nothing under that name
    kNotRegular,  // a folder, FIFO, device or socket (a link is followed)
    kTooLarge,    // more than the cap
    kFailed,      // it could not be opened or read (permission, I/O error, ...)
};

// `bytes` gets the whole file for kRead (else it is emptied); `reason` says why for the others.
BoundedReadResult readBoundedFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& reason);

}  // namespace eng
