#pragma once
// The game host as a child process: started without a shell, its standard output read line by
// line through a pipe, its standard error into a file, killed with SIGKILL on demand.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace reliability {

class HostProcess {
public:
    using LineHandler = std::function<void(const std::string& line)>;
    using Clock = std::chrono::steady_clock;

    HostProcess() = default;
    ~HostProcess();  // kills and reaps a child still running
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // argv[0] is the program's path. False, with the reason in `error`, when it cannot start.
    bool start(const std::vector<std::string>& argv, const std::string& stderrPath, std::string& error);
    // Hands complete output lines to `onLine` until `deadline`; false when the output ended
    // first (the child has gone).
    bool readUntil(Clock::time_point deadline, const LineHandler& onLine);
    void kill();
    void signal(int number);
    // Reads the rest of the output, then reaps the child: its wait status.
    int finish(const LineHandler& onLine);

private:
    // One read from the pipe, waiting at most `timeoutMs`; false at the end of the output.
    bool readSome(int timeoutMs, const LineHandler& onLine);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string partial_;
};

}  // namespace reliability
