#pragma once
// The one Java VM of a test binary (a process can create only one), made on the first call with
// the given class path (and, when not empty, library path), checking JNI use (-Xcheck:jni) and
// leaving the process's signals alone (-Xrs), and handed to the engine's JNI facility. Later
// calls return the same VM whatever they ask. Null when it cannot be created.
#include <jni.h>

#include <string>

namespace mrtest {

JavaVM* testJvm(const std::string& classPath, const std::string& libraryPath = std::string());

}  // namespace mrtest
