/*
 * Formats a message into one line and passes it to the installed sink, or to the system's log when
 * none is set. One mutex guards both the sink and its calls, so lines from different threads go
 * out one at a time.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>

#include "engine/base/AndroidLogSink.h"
#endif

namespace eng {

namespace {
std::mutex g_logMutex;
LogSink g_sink;

// Where lines go while no sink is set: logcat on Android, stderr elsewhere.
void writeToSystemLog(const std::string& line) {
#ifdef __ANDROID__
    static const LogSink android = makeAndroidLogSink(__android_log_print);
    android(line);
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}
}  // namespace

void log(const char* fmt, ...) {
    char stackBuf[512];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first formatting pass uses up args, so a message of 512 bytes or more needs this copy
    // for its second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, fmt, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = fmt;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        line.assign(stackBuf, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, copy);
        line.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(copy);
    // The lock stays held while the sink runs, so a sink must not call log() or setLogSink()
    // itself.
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_sink) {
        g_sink(line);
    } else {
        writeToSystemLog(line);
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

}  // namespace eng
