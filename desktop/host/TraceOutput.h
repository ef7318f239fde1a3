#pragma once
// Where the host sends the game's trace: "<frame> <event> <values...>" lines, flushed one by one
// so that a reader on a pipe sees each as it happens.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace desktop {

// "<frame> <event>" then " <values>" when there are any.
std::string formatTraceLine(uint64_t frame, const std::string& event, const std::string& values);

class TraceOutput {
public:
    // `frame` tells the number of the frame being stepped.
    TraceOutput(FILE* out, std::function<uint64_t()> frame);
    // Installs this output as the game's trace sink; uninstalled when destroyed.
    void install();
    ~TraceOutput();
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    void write(const std::string& event, const std::string& values);

private:
    FILE* out_;
    std::function<uint64_t()> frame_;
    bool installed_ = false;
};

}  // namespace desktop
