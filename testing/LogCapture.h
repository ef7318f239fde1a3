#pragma once
// Collects every log line while it lives, then puts the previous sink back.
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace mrtest {

class LogCapture {
public:
    LogCapture() {
        previous_ = eng::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { eng::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    eng::LogSink previous_;
};

}  // namespace mrtest
