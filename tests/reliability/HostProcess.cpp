/*
 * Runs a child program and turns its standard output into whole lines for a callback. Starting
 * sets up the pipe and spawns; reading then goes through one poll-and-read step that keeps an
 * unfinished line between calls. Finishing drains the pipe to its end before reaping, and leaves
 * both handles at -1, so the destructor has nothing left to do.
 */
#include "tests/reliability/HostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace reliability {

HostProcess::~HostProcess() {
    if (pid_ > 0) {
        kill();
        finish([](const std::string&) {});
    }
    if (out_ >= 0) ::close(out_);
}

bool HostProcess::start(const std::vector<std::string>& argv, const std::string& stderrPath, std::string& error) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the dup2 action gives it a stdout copy
    // without that flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    // The parent's write end is closed on either outcome; while it stayed open, the read side
    // would never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        pid_ = -1;
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    out_ = pipeFds[0];
    partial_.clear();
    return true;
}

bool HostProcess::readSome(int timeoutMs, const LineHandler& onLine) {
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return true;
    char buf[65536];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) {
        // The child may die in mid-line, so the last piece is handed over without its newline.
        if (!partial_.empty()) onLine(partial_);
        partial_.clear();
        return false;
    }
    partial_.append(buf, static_cast<size_t>(n));
    size_t start = 0;
    for (size_t nl; (nl = partial_.find('\n', start)) != std::string::npos; start = nl + 1)
        onLine(partial_.substr(start, nl - start));
    partial_.erase(0, start);
    return true;
}

bool HostProcess::readUntil(Clock::time_point deadline, const LineHandler& onLine) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return true;
        if (!readSome(static_cast<int>(left), onLine)) return false;
    }
}

void HostProcess::kill() { signal(SIGKILL); }

void HostProcess::signal(int number) {
    // With pid_ at -1 the system call would signal every process it may reach.
    if (pid_ > 0) ::kill(pid_, number);
}

int HostProcess::finish(const LineHandler& onLine) {
    // A timeout also returns true, so this waits until the pipe ends, however long that takes.
    while (out_ >= 0 && readSome(1000, onLine)) {
    }
    if (out_ >= 0) ::close(out_);
    out_ = -1;
    int status = 0;
    if (pid_ > 0) {
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
    return status;
}

}  // namespace reliability
