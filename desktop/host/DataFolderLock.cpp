/*
 * Opens or creates the lock file, takes the lock without waiting for it, and then writes the
 * process id into the file as a note for whoever is refused later. The lock belongs to the open
 * descriptor, so fd_ must stay open as long as the folder is in use; closing it gives the lock up.
 * The file itself stays behind, and its presence alone does not mean that the folder is taken.
 */
#include "desktop/host/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

// Gives "4321" for "4321\n", and an empty string when the file is empty, unreadable or holds
// something other than digits; the message then names no process.
std::string ownerOf(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos ? std::string() : pid;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& dir, std::string& error) {
    std::string path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kFileName;
    // Never through a link (its target would be emptied), never blocked by a FIFO.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = "cannot open the lock file " + path + ": " +
                (errno == ELOOP ? std::string("it is a symbolic link") : std::string(std::strerror(errno)));
        return Result::kFailed;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the file that gets
    // locked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "cannot use the lock file " + path + ": not a regular file";
        return Result::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because reading the owner and closing the file may both overwrite errno.
        const int err = errno;
        const std::string owner = ownerOf(fd);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "the data folder " + dir + " is in use by another marblerush" +
                    (owner.empty() ? std::string() : " (process " + owner + ")");
            return Result::kHeld;
        }
        error = "cannot lock " + path + ": " + std::strerror(err);
        return Result::kFailed;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or a shorter id would leave old digits: "123\n" over "45678\n" would read
    // "123\n8\n". This happens only with the lock held, so a refused process leaves the owner's id
    // alone.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the note of who holds it.
    }
    // An earlier lock is given up only now, so a failed attempt leaves it in place.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::kAcquired;
}

}  // namespace desktop
