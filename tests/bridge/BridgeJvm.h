#pragma once
// The one JVM of the bridge tests (a process can create only one), with the activity double on
// its class path and the folder of libMarbleRush.so as its library path; handed to the engine's
// JNI facility. Null when it cannot be created.
#include <jni.h>

namespace bridgetest {

JavaVM* bridgeJvm();

}  // namespace bridgetest
