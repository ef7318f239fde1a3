/*
 * Calls Java methods by name from native code, and each call takes the same path: fetch the
 * thread's environment, find the method id in a cache or look it up, pass on the variable
 * arguments, then clear a Java exception if one was thrown. The cache and the set of reported
 * failures share one mutex, which is not held while Java runs.
 */
#include "engine/android/JavaPeer.h"

#include <cstdarg>

#include "engine/base/Log.h"
#include "engine/jni/Jni.h"

namespace eng {

JavaPeer::JavaPeer(JNIEnv* env, jobject object, std::string what) : what_(std::move(what)) {
    // A reference handed in from Java is normally local to that thread and native call, so using
    // the object later or elsewhere needs a global one.
    if (env && object) object_ = env->NewGlobalRef(object);
}

JavaPeer::~JavaPeer() {
    if (!object_) return;
    // Released only from a thread the VM already knows: a peer that dies with the process goes
    // while the VM shuts down, when no thread can attach (and the reference goes with the VM).
    JavaVM* vm = Jni::getJavaVM();
    void* e = nullptr;
    if (vm && vm->GetEnv(&e, JNI_VERSION_1_6) == JNI_OK && e) static_cast<JNIEnv*>(e)->DeleteGlobalRef(object_);
}

JNIEnv* JavaPeer::env() { return Jni::getJavaVM() ? Jni::getEnv() : nullptr; }

void JavaPeer::failedOnce(const std::string& what) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failed_.insert(what).second) return;
    }
    log("JavaPeer: %s.%s cannot be called (said once)", what_.c_str(), what.c_str());
}

jmethodID JavaPeer::method(JNIEnv* env, const char* name, const char* signature) {
    // A signature starts with its parameter list, so overloads of one name get separate entries:
    // "play" with "()V" is stored as "play()V".
    const std::string key = std::string(name) + signature;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = methods_.find(key);
        if (it != methods_.end()) return it->second;
    }
    jclass cls = env->GetObjectClass(object_);
    jmethodID id = env->GetMethodID(cls, name, signature);
    env->DeleteLocalRef(cls);
    if (!id) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not permitted
        // until it is cleared.
        env->ExceptionClear();
        failedOnce(name);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    methods_[key] = id;
    return id;
}

void JavaPeer::callVoid(const char* name, const char* signature, ...) {
    JNIEnv* e = object_ ? env() : nullptr;
    jmethodID id = e ? method(e, name, signature) : nullptr;
    if (!id) return;
    va_list args;
    va_start(args, signature);
    e->CallVoidMethodV(object_, id, args);
    va_end(args);
    if (Jni::clearException(e, name)) failedOnce(name);
}

jint JavaPeer::callInt(const char* name, const char* signature, ...) {
    JNIEnv* e = object_ ? env() : nullptr;
    jmethodID id = e ? method(e, name, signature) : nullptr;
    if (!id) return 0;
    va_list args;
    va_start(args, signature);
    const jint result = e->CallIntMethodV(object_, id, args);
    va_end(args);
    if (Jni::clearException(e, name)) {
        failedOnce(name);
        return 0;
    }
    return result;
}

}  // namespace eng
