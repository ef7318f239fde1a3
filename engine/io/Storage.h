#pragma once
// The file operations that make a file durable, as one seam: atomic replacements go through
// Storage::current(), the system's own calls unless a test or benchmark installs another (a slow
// or full disk). Safe from any thread; a storage is installed while no write is under way.
#include <cstddef>
#include <string>

namespace eng {

class Storage {
public:
    virtual ~Storage() = default;

    // Each returns 0 or the errno value of the failure.
    // Makes `path` a new, empty file open for writing (whatever was under the name is removed
    // first, and links are never followed); `fd` gets the descriptor.
    virtual int createForWrite(const std::string& path, int& fd);
    // All of `length` bytes, or the failure.
    virtual int writeAll(int fd, const char* data, size_t length);
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    // Makes the folder's entries (a rename in it) durable.
    virtual int syncFolder(const std::string& dir);
    virtual void remove(const std::string& path);

    // The storage atomic writes use now.
    static Storage& current();
    // Null puts the system's own back. `storage` must outlive its use.
    static void setCurrent(Storage* storage);
};

}  // namespace eng
