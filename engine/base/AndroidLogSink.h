#pragma once
// The log sink of an Android build: every line goes to the system log (logcat) through a writer
// with __android_log_print's signature. Log.cpp makes it the default sink when __ANDROID__ is
// defined; elsewhere tests hand it a writer of their own. Compiled against the NDK's header
// everywhere, so the writer's type and the priority are the system's own.
#include <android/log.h>

#include "engine/base/Log.h"

namespace eng {

using AndroidLogWriter = int (*)(int priority, const char* tag, const char* format, ...);
// Compiles only when the writer's type is __android_log_print's (nothing is called or linked).
static_assert(sizeof(static_cast<AndroidLogWriter>(&__android_log_print)) > 0, "the system log's writer");

constexpr int kAndroidLogInfo = ANDROID_LOG_INFO;
constexpr const char* kAndroidLogTag = "MarbleRush";
// The system log keeps about 4 KB of one message; longer lines go out in pieces of at most this
// many bytes, cut between UTF-8 characters.
constexpr size_t kAndroidLogPiece = 4000;

LogSink makeAndroidLogSink(AndroidLogWriter writer);

}  // namespace eng
