// The library's load hook: hands the Java VM to the engine's JNI facility.
#include <jni.h>

#include "engine/jni/Jni.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::Jni::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
