#pragma once
// The log sink of an Android build: every line goes to the system log (logcat) through a writer
// with __android_log_print's signature. Log.cpp makes it the default sink when __ANDROID__ is
// defined; elsewhere tests hand it a writer of their own.
#include "engine/base/Log.h"

namespace eng {

using AndroidLogWriter = int (*)(int priority, const char* tag, const char* format, ...);

constexpr int kAndroidLogInfo = 4;  // ANDROID_LOG_INFO of <android/log.h>
constexpr const char* kAndroidLogTag = "MarbleRush";
// The system log keeps about 4 KB of one message; longer lines go out in pieces of at most this
// many bytes, cut between UTF-8 characters.
constexpr size_t kAndroidLogPiece = 4000;

LogSink makeAndroidLogSink(AndroidLogWriter writer);

}  // namespace eng
