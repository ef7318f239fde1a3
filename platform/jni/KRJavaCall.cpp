/*
 * Runs one Java instance call from start to finish. invoke obtains the activity, resolves the
 * method, lets the caller's fill function load a JavaArgs, and then picks the JNI call that fits
 * the result kind. JavaArgs only records a failure while it is being filled; invoke asks for it
 * once, just before the call. A default Result serves as the answer of the early exits.
 */
#include "platform/jni/KRJavaCall.h"

#include "engine/base/Log.h"
#include "engine/jni/Jni.h"

namespace KRJavaCall {

// Guards the fixed arrays: a ninth argument clears ok_, which drops the whole call instead of
// making it with a short list.
bool JavaArgs::room() {
    if (count_ < kMaxArgs) return true;
    eng::log("KRJavaCall: more than %d arguments", kMaxArgs);
    ok_ = false;
    return false;
}

void JavaArgs::add(int v) {
    if (!room()) return;
    values_[count_++].i = v;
}

void JavaArgs::add(bool v) {
    if (!room()) return;
    values_[count_++].z = v ? JNI_TRUE : JNI_FALSE;
}

// strings_ keeps the reference alive as long as this JavaArgs, so the raw handle in values_ stays
// valid through the call.
void JavaArgs::add(const std::string& v) {
    if (!room()) return;
    jstring s = eng::Jni::newStringUTF(env_, v);
    if (!s) ok_ = false;
    strings_[stringCount_++] = eng::JniLocalRef<jstring>(env_, s);
    values_[count_++].l = s;
}

Result invoke(const char* method, const char* signature, ResultKind kind, const std::function<void(JavaArgs&)>& fill) {
    Result result;
    eng::JniMethodInfo getter;
    if (!eng::Jni::getStaticMethodInfo(getter, kActivityClass, "getIntance", "()Ljava/lang/Object;")) return result;
    JNIEnv* env = getter.env;
    eng::JniLocalRef<jobject> activity(env, env->CallStaticObjectMethod(getter.classID.get(), getter.methodID));
    if (eng::Jni::clearException(env, "getIntance")) return result;
    if (!activity) {
        eng::log("KRJavaCall: no activity for %s", method);
        return result;
    }
    eng::JniMethodInfo info;
    if (!eng::Jni::getMethodInfo(info, kActivityClass, method, signature)) return result;
    // The getter is declared to return a plain Object, and a method ID may only be used on an
    // instance of its class.
    if (!env->IsInstanceOf(activity.get(), info.classID.get())) {
        eng::log("KRJavaCall: getIntance gave no activity for %s", method);
        return result;
    }
    JavaArgs args(env);
    fill(args);
    if (!args.ok()) return result;

    jobject target = activity.get();
    switch (kind) {
        case ResultKind::Void:
            env->CallVoidMethodA(target, info.methodID, args.values());
            break;
        case ResultKind::Bool:
            result.boolean = env->CallBooleanMethodA(target, info.methodID, args.values()) != JNI_FALSE;
            break;
        case ResultKind::Int:
            result.integer = env->CallIntMethodA(target, info.methodID, args.values());
            break;
        case ResultKind::String: {
            eng::JniLocalRef<jstring> text(
                env, static_cast<jstring>(env->CallObjectMethodA(target, info.methodID, args.values())));
            // Few JNI functions may be called while an exception is pending, so the text is read
            // only after a normal return.
            if (!env->ExceptionCheck()) result.text = eng::Jni::jstringToStd(env, text.get());
            break;
        }
    }
    if (eng::Jni::clearException(env, method)) return Result();
    result.called = true;
    return result;
}

}  // namespace KRJavaCall
