#pragma once
// One call into the Java activity: the activity object comes from the static "getIntance" of
// the activity class, the instance method is looked up by name and JNI signature, the texts
// become Java strings for the call only. Nothing is called when the activity is missing, the
// method cannot be found or a string cannot be made; a call that throws is cleared. In those
// cases the result is false, 0 or the empty text. Every local reference made is deleted.
#include <jni.h>

#include <functional>
#include <string>

#include "engine/jni/JniLocalRef.h"

namespace KRJavaCall {

constexpr const char* kActivityClass = "com/mintleaf/PocketLeap/AppActivity";

// The arguments of one call, in order, held in place: a call costs no heap work of ours.
class JavaArgs {
public:
    // More than any Java method of the activity takes.
    static constexpr int kMaxArgs = 8;

    explicit JavaArgs(JNIEnv* env) : env_(env) {}
    void add(int v);
    void add(bool v);
    void add(const std::string& v);
    bool ok() const { return ok_; }
    const jvalue* values() const { return count_ ? values_ : nullptr; }

private:
    bool room();

    JNIEnv* env_;
    jvalue values_[kMaxArgs];
    eng::JniLocalRef<jstring> strings_[kMaxArgs];
    int count_ = 0;
    int stringCount_ = 0;
    bool ok_ = true;
};

enum class ResultKind { Void, Bool, Int, String };

struct Result {
    bool called = false;
    bool boolean = false;
    int integer = 0;
    std::string text;
};

Result invoke(const char* method, const char* signature, ResultKind kind, const std::function<void(JavaArgs&)>& fill);

template <class... A>
void callVoid(const char* method, const char* signature, const A&... args) {
    invoke(method, signature, ResultKind::Void, [&](JavaArgs& j) { (j.add(args), ...); });
}

// A request: true when the Java method was called and returned without an exception.
template <class... A>
bool callRequest(const char* method, const char* signature, const A&... args) {
    return invoke(method, signature, ResultKind::Void, [&](JavaArgs& j) { (j.add(args), ...); }).called;
}

template <class... A>
bool callBool(const char* method, const char* signature, const A&... args) {
    return invoke(method, signature, ResultKind::Bool, [&](JavaArgs& j) { (j.add(args), ...); }).boolean;
}

template <class... A>
int callInt(const char* method, const char* signature, const A&... args) {
    return invoke(method, signature, ResultKind::Int, [&](JavaArgs& j) { (j.add(args), ...); }).integer;
}

template <class... A>
std::string callString(const char* method, const char* signature, const A&... args) {
    return invoke(method, signature, ResultKind::String, [&](JavaArgs& j) { (j.add(args), ...); }).text;
}

}  // namespace KRJavaCall
