#pragma once
// The engine's JNI facility: holds the Java VM, gives every thread its JNIEnv (attaching native
// threads on first use and detaching them when they end), looks up Java methods and converts
// strings. Every local reference it hands out is owned by a JniLocalRef.
#include <jni.h>

#include <string>

#include "engine/jni/JniLocalRef.h"

namespace eng {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    JniLocalRef<jclass> classID;
    jmethodID methodID = nullptr;
};

class Jni {
public:
    // From JNI_OnLoad, or from a host that created the VM itself.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The current thread's environment; a thread the VM does not know yet is attached and will
    // be detached when it ends. Null (logged) without a VM or when attaching fails.
    static JNIEnv* getEnv();

    // Fill `info` for a static or an instance method of `className` ("com/example/Name").
    // On failure any pending Java exception is cleared, the failure is logged and `info` is empty.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);

    // Java string to UTF-8; null gives "".
    static std::string jstringToStd(JNIEnv* env, jstring text);
    // UTF-8 to a new Java string (a local reference the caller deletes, e.g. through a
    // JniLocalRef); null, with the exception cleared and logged, when the VM cannot make it.
    static jstring newStringUTF(JNIEnv* env, const std::string& text);

    // When a Java exception is pending: logs it with `what`, clears it and returns true.
    static bool clearException(JNIEnv* env, const char* what);
};

}  // namespace eng
