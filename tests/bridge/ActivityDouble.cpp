/*
 * Drives a Java class from C++ through JNI. open() has to succeed first, since it sets the
 * environment and class that the other calls use. Most calls pack their arguments into jvalue
 * unions and go through callStatic, while those that return something look up and call their
 * method themselves. Strings made for arguments pile up in locals_ until reset().
 */
#include "tests/bridge/ActivityDouble.h"

#include "engine/jni/Jni.h"
#include "testing/jvm/TestJvm.h"

namespace bridgetest {

bool ActivityDouble::open(std::string& error) {
    JavaVM* vm = mrtest::testJvm(MR_BRIDGE_CLASSPATH, MR_BRIDGE_LIBRARY_DIR);
    if (!vm) {
        error = "no JVM";
        return false;
    }
    // Comes after testJvm, because there is no environment to fetch until a JVM exists.
    env_ = eng::Jni::getEnv();
    if (!env_) {
        error = "no JNIEnv";
        return false;
    }
    // Looked up once and kept as a global reference, so a second open() reuses it; a local
    // reference would not outlast its native frame.
    if (!class_) {
        jclass local = env_->FindClass("com/mintleaf/PocketLeap/AppActivity");
        if (!local) {
            eng::Jni::clearException(env_, "FindClass");
            error = "AppActivity not found";
            return false;
        }
        class_ = static_cast<jclass>(env_->NewGlobalRef(local));
        env_->DeleteLocalRef(local);
    }
    // Class initialisation runs System.loadLibrary("MarbleRush").
    install(true);
    if (eng::Jni::clearException(env_, "AppActivity.install")) {
        error = "AppActivity could not be initialised (library not loaded?)";
        return false;
    }
    return true;
}

// The signature must match both the Java method and the jvalue members that were set, since the
// union does not record its type. An unknown name raises a Java error, which is cleared here and
// the call skipped; the caller gets no sign of it.
void ActivityDouble::callStatic(const char* name, const char* signature, const std::vector<jvalue>& args) {
    jmethodID m = env_->GetStaticMethodID(class_, name, signature);
    if (!m) {
        eng::Jni::clearException(env_, name);
        return;
    }
    env_->CallStaticVoidMethodA(class_, m, args.empty() ? nullptr : args.data());
    eng::Jni::clearException(env_, name);
}

void ActivityDouble::install(bool present) {
    jvalue v;
    v.z = present ? JNI_TRUE : JNI_FALSE;
    callStatic("install", "(Z)V", {v});
}

std::vector<std::string> ActivityDouble::takeCalls() {
    std::vector<std::string> out;
    jmethodID m = env_->GetStaticMethodID(class_, "takeCalls", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(class_, m));
    if (eng::Jni::clearException(env_, "takeCalls") || !array) return out;
    const jsize n = env_->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
        out.push_back(eng::Jni::jstringToStd(env_, s));
        // Freed on each pass, so a long list of calls does not pile up local references.
        env_->DeleteLocalRef(s);
    }
    env_->DeleteLocalRef(array);
    return out;
}

void ActivityDouble::setText(const std::string& method, const char* value) {
    jvalue a[2];
    a[0].l = javaString(method.c_str());
    // A null value becomes a null Java reference, which is distinct from an empty string.
    a[1].l = value ? javaString(value) : nullptr;
    callStatic("setText", "(Ljava/lang/String;Ljava/lang/String;)V", {a[0], a[1]});
}

void ActivityDouble::setBool(const std::string& method, bool value) {
    jvalue a[2];
    a[0].l = javaString(method.c_str());
    a[1].z = value ? JNI_TRUE : JNI_FALSE;
    callStatic("setBool", "(Ljava/lang/String;Z)V", {a[0], a[1]});
}

void ActivityDouble::setInt(const std::string& method, int value) {
    jvalue a[2];
    a[0].l = javaString(method.c_str());
    a[1].i = value;
    callStatic("setInt", "(Ljava/lang/String;I)V", {a[0], a[1]});
}

// Uses the void call, so it suits native methods that return nothing.
void ActivityDouble::callNative(const char* name, const char* signature, const std::vector<jvalue>& args) {
    callStatic(name, signature, args);
}

jstring ActivityDouble::javaString(const char* text) {
    jstring s = eng::Jni::newStringUTF(env_, text);
    // The setters that take a method name come through here too, so their strings are also held
    // until reset().
    locals_.push_back(s);
    return s;
}

void ActivityDouble::answerRankListFromJavaThread(int id, const char* json) {
    jvalue a[2];
    a[0].i = id;
    a[1].l = javaString(json);
    callStatic("answerRankListFromJavaThread", "(ILjava/lang/String;)V", {a[0], a[1]});
}

void ActivityDouble::startAnswerers(int threads) {
    jvalue v;
    v.i = threads;
    callStatic("startAnswerers", "(I)V", {v});
}

int ActivityDouble::stopAnswerers() {
    jmethodID m = env_->GetStaticMethodID(class_, "stopAnswerers", "()I");
    if (!m) {
        eng::Jni::clearException(env_, "stopAnswerers");
        return -1;
    }
    const jint given = env_->CallStaticIntMethod(class_, m);
    // After an exception the returned number means nothing, so -1 replaces it, as for a missing
    // method.
    return eng::Jni::clearException(env_, "stopAnswerers") ? -1 : given;
}

void ActivityDouble::sendCreditNoticesFromThreads(int threads, int each) {
    jvalue a[2];
    a[0].i = threads;
    a[1].i = each;
    callStatic("sendCreditNoticesFromThreads", "(II)V", {a[0], a[1]});
}

void ActivityDouble::reset() {
    for (jobject o : locals_) env_->DeleteLocalRef(o);
    // Emptied so that a second reset() does not delete the same references again. Strings from
    // javaString() must not be used after this.
    locals_.clear();
}

}  // namespace bridgetest
