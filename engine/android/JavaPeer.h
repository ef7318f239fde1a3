#pragma once
// One Java object the engine calls from any thread (the sound helper, the activity's shell):
// held by a global reference, its methods looked up once by name and signature. A call that
// cannot be made (no VM, no such method, a Java exception) is logged the first time and skipped.
#include <jni.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace eng {

class JavaPeer {
public:
    JavaPeer(JNIEnv* env, jobject object, std::string what);
    ~JavaPeer();
    JavaPeer(const JavaPeer&) = delete;
    JavaPeer& operator=(const JavaPeer&) = delete;

    // Arguments as JNI passes them: jstring, jint, jfloat (promoted to double), jboolean (int).
    void callVoid(const char* name, const char* signature, ...);
    // 0 when the call cannot be made.
    jint callInt(const char* name, const char* signature, ...);

    // The calling thread's environment, for making the arguments; null without a VM.
    static JNIEnv* env();

private:
    jmethodID method(JNIEnv* env, const char* name, const char* signature);
    void failedOnce(const std::string& what);

    jobject object_ = nullptr;
    std::string what_;
    std::mutex mutex_;
    std::map<std::string, jmethodID> methods_;
    std::set<std::string> failed_;
};

}  // namespace eng
