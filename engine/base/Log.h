#pragma once
// printf-style log with one replaceable sink (stderr by default). Thread-safe.
#include <functional>
#include <string>

namespace eng {

using LogSink = std::function<void(const std::string& line)>;

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Replaces the sink; an empty function restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace eng
