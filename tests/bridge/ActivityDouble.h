#pragma once
// Driving the Java test double of the activity from the tests: installing it, scripting its
// results, reading the calls it recorded, and calling its native entry points through the JVM.
#include <jni.h>

#include <string>
#include <vector>

namespace bridgetest {

class ActivityDouble {
public:
    // Creates the JVM if needed and loads the class (which loads libMarbleRush.so). False, with
    // the reason in `error`, when that fails.
    bool open(std::string& error);

    // With false, getIntance() answers null. Either way forgets calls and scripted results.
    void install(bool present);
    std::vector<std::string> takeCalls();
    void setText(const std::string& method, const char* value);  // null scripts a null String
    void setBool(const std::string& method, bool value);
    void setInt(const std::string& method, int value);

    // Calls the static native method `name` with `signature` and `args`, as Java code would.
    void callNative(const char* name, const char* signature, const std::vector<jvalue>& args);
    // A Java string for an argument of callNative (a local reference kept until the next reset).
    jstring javaString(const char* text);
    void answerRankListFromJavaThread(int id, const char* json);
    // From now on `threads` Java threads answer every user-KV and user-info request at once,
    // each answer carrying its request's key ("got:<key>", "set:<key>=<value>") or uid (name
    // "u<uid>"). stopAnswerers() waits for the answers queued so far: the number given.
    void startAnswerers(int threads);
    int stopAnswerers();
    // `threads` Java threads send `each` credit notices at once (credits 0 .. threads * each - 1).
    void sendCreditNoticesFromThreads(int threads, int each);

    JNIEnv* env() const { return env_; }
    // Drops the local references made for arguments.
    void reset();

private:
    void callStatic(const char* name, const char* signature, const std::vector<jvalue>& args);
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;  // global reference
    std::vector<jobject> locals_;
};

}  // namespace bridgetest
