#include "tests/phone/PhoneJvm.h"

#include "engine/jni/Jni.h"

#if defined(__SANITIZE_ADDRESS__)
#define MR_PHONE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MR_PHONE_TEST_ASAN 1
#endif
#endif

#ifdef MR_PHONE_TEST_ASAN
// The JVM's own allocations show as leaks at exit (as in tests/lsan.supp).
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
#endif

namespace phonetest {

JavaVM* jvm() {
    static JavaVM* vm = [] {
        static std::vector<std::string> texts = {
            std::string("-Djava.class.path=") + MR_DESKTOP_JAVA_CLASSES,
            std::string("-Djava.library.path=") + MR_PHONE_LIBRARY_DIR,
            "-Xcheck:jni",
            "-Xrs",
        };
        std::vector<JavaVMOption> options;
        for (auto& t : texts) options.push_back(JavaVMOption{t.data(), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        JavaVM* created = nullptr;
        JNIEnv* e = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&e), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        eng::Jni::setJavaVM(created);
        return created;
    }();
    return vm;
}

JNIEnv* env() { return jvm() ? eng::Jni::getEnv() : nullptr; }

jobject newObject(const char* className) {
    JNIEnv* e = env();
    if (!e) return nullptr;
    jclass cls = e->FindClass(className);
    if (!cls) {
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
        e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(listClass);
    e->DeleteLocalRef(list);
    e->DeleteLocalRef(cls);
    return out;
}

}  // namespace phonetest
