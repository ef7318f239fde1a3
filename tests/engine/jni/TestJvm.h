#pragma once
// The one JVM of this test binary (a process can create only one), made on first use with the
// Java test classes on its class path. Null when it cannot be created.
#include <jni.h>

namespace jnitest {

JavaVM* testJvm();

}  // namespace jnitest
