// The library's load hook: hands the Java VM to the engine's JNI facility and the application
// object to the phone glue.
#include <jni.h>

#include "scene/KRPhoneApplication.h"
#include "engine/jni/Jni.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::Jni::setJavaVM(vm);
    KRPhoneApplication::registerWithGlue();
    return JNI_VERSION_1_6;
}
