#pragma once
// An advisory lock on the data folder for as long as the host runs: a second host on the same
// folder is refused, so that no two processes replace the same files under the same temporary
// names. The lock file holds the owner's process id; the system drops the lock when it ends.
#include <string>

namespace desktop {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "marblerush.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Result {
        kAcquired,
        kHeld,    // another process holds it
        kFailed,  // the lock file cannot be made, opened (a link, not a regular file) or locked
    };
    // Locks `dir` (an existing folder); the reason in `error` unless acquired.
    Result acquire(const std::string& dir, std::string& error);

private:
    int fd_ = -1;
};

}  // namespace desktop
