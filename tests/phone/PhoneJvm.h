#pragma once
// The one JVM of this test binary, made on first use with the Java stand-ins on its class path and
// libMarbleRush.so's folder as its library path, and handed to the engine's JNI facility.
#include <jni.h>

#include <string>
#include <vector>

namespace phonetest {

JavaVM* jvm();
JNIEnv* env();
// A new object of `className` ("com/mintleaf/phone/RecordingSound") made with its no-argument
// constructor; a local reference, null when it cannot be made.
jobject newObject(const char* className);
// `object.calls()` (a List<String>) as texts.
std::vector<std::string> calls(jobject object);

}  // namespace phonetest
