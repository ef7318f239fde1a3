/*
 * Gives the phone tests their way into Java. Asking for an environment goes through the VM first,
 * so object creation and reading a record both start it when needed. A test makes a recording
 * object, lets the engine call it, then reads the record back as strings.
 */
#include "tests/phone/PhoneJvm.h"

#include "engine/jni/Jni.h"
#include "testing/jvm/TestJvm.h"

namespace phonetest {

JavaVM* jvm() { return mrtest::testJvm(MR_DESKTOP_JAVA_CLASSES, MR_PHONE_LIBRARY_DIR); }

JNIEnv* env() { return jvm() ? eng::Jni::getEnv() : nullptr; }

jobject newObject(const char* className) {
    JNIEnv* e = env();
    if (!e) return nullptr;
    jclass cls = e->FindClass(className);
    if (!cls) {
        // FindClass leaves an exception pending when it fails; it is printed and cleared because
        // most JNI calls are not allowed while one is pending.
        e->ExceptionDescribe();
        e->ExceptionClear();
        return nullptr;
    }
    jmethodID init = e->GetMethodID(cls, "<init>", "()V");
    jobject object = init ? e->NewObject(cls, init) : nullptr;
    e->DeleteLocalRef(cls);
    return object;
}

std::vector<std::string> calls(jobject object) {
    std::vector<std::string> out;
    JNIEnv* e = env();
    jclass cls = e->GetObjectClass(object);
    jmethodID callsId = e->GetMethodID(cls, "calls", "()Ljava/util/List;");
    jobject list = e->CallObjectMethod(object, callsId);
    jclass listClass = e->FindClass("java/util/List");
    jmethodID size = e->GetMethodID(listClass, "size", "()I");
    jmethodID get = e->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");
    const jint n = e->CallIntMethod(list, size);
    for (jint i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(e->CallObjectMethod(list, get, i));
        out.push_back(eng::Jni::jstringToStd(e, s));
        // Each element is released inside the loop, so a long record does not fill the local
        // reference table.
        e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(listClass);
    e->DeleteLocalRef(list);
    e->DeleteLocalRef(cls);
    return out;
}

}  // namespace phonetest
