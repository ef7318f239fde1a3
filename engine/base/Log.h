#pragma once
// printf-style log with one replaceable sink (by default stderr, or the system log on Android,
// engine/base/AndroidLogSink.h). Thread-safe.
#include <functional>
#include <string>

namespace eng {

using LogSink = std::function<void(const std::string& line)>;

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Replaces the sink; an empty function restores the default. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace eng
