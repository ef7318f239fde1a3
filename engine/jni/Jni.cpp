/*
 * Keeps one Java VM pointer for the process and derives from it the environment that each calling
 * thread needs. setJavaVM has to run before getEnv can succeed; getEnv then attaches unknown
 * threads and arranges their detaching through a pthread key. Both public lookups share getMethod,
 * which gets the environment, finds the class and then the method ID. Failures are described by
 * takeException, which also leaves the thread without a pending exception so that later JNI calls
 * are allowed.
 */
#include "engine/jni/Jni.h"

#include <atomic>
#include <pthread.h>

#include "engine/base/Log.h"
#include "engine/jni/Utf16.h"

// The JNI types must have Java's sizes on every processor the library is built for (the JDK's
// jni_md.h picks jlong by _LP64; 32-bit ARM builds take the same header).
static_assert(sizeof(jint) == 4 && sizeof(jlong) == 8 && sizeof(jchar) == 2 && sizeof(jboolean) == 1,
              "JNI types must match Java's sizes");

namespace eng {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;
// Holds a usable key only after makeDetachKey has run, which getEnv ensures through g_keyOnce
// before it touches the key.
pthread_key_t g_detachKey;

// Runs when a thread that getEnv() attached ends; the key's value is the VM it was attached to.
void detachThread(void* vm) {
    static_cast<JavaVM*>(vm)->DetachCurrentThread();
}

void makeDetachKey() {
    pthread_key_create(&g_detachKey, detachThread);
}

// Clears the pending exception and describes it through Throwable.toString(); whatever goes
// wrong while describing it is cleared as well.
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return "";
    JniLocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    // Has to come before the calls below, since JNI forbids most functions while an exception is
    // pending. The local reference taken above keeps the throwable reachable.
    env->ExceptionClear();
    std::string description = "(no description)";
    if (!thrown) return description;
    JniLocalRef<jclass> cls(env, env->GetObjectClass(thrown.get()));
    jmethodID toString = env->GetMethodID(cls.get(), "toString", "()Ljava/lang/String;");
    if (toString) {
        JniLocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
        // toString() is Java code and may throw too; the fallback text then stays.
        if (!env->ExceptionCheck()) description = Jni::jstringToStd(env, text.get());
    }
    env->ExceptionClear();
    return description;
}

bool getMethod(JniMethodInfo& info, const char* className, const char* methodName, const char* signature,
               bool isStatic) {
    // Emptied before any check, so each early return leaves an empty info, even when the caller
    // reuses one from an earlier lookup.
    info.methodID = nullptr;
    info.classID.reset();
    info.env = nullptr;
    if (!className || !methodName || !signature) {
        log("Jni: method lookup without a class, name or signature");
        return false;
    }
    JNIEnv* env = Jni::getEnv();
    if (!env) return false;
    // An exception left over from earlier Java calls would make FindClass illegal and could be
    // mistaken for the cause of a failed lookup.
    Jni::clearException(env, "pending before a method lookup");
    JniLocalRef<jclass> cls(env, env->FindClass(className));
    if (!cls) {
        log("Jni: class %s not found: %s", className, takeException(env).c_str());
        return false;
    }
    jmethodID id = isStatic ? env->GetStaticMethodID(cls.get(), methodName, signature)
                            : env->GetMethodID(cls.get(), methodName, signature);
    if (!id) {
        log("Jni: %smethod %s.%s%s not found: %s", isStatic ? "static " : "", className, methodName, signature,
            takeException(env).c_str());
        return false;
    }
    info.env = env;
    // The class reference moves into info and lives as long as that does; cls is left null, so its
    // destructor deletes nothing.
    info.classID = std::move(cls);
    info.methodID = id;
    return true;
}

}  // namespace

void Jni::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* Jni::getJavaVM() {
    return g_vm.load();
}

JNIEnv* Jni::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) {
        log("Jni: no Java VM");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread that is already attached returns here without setting the key, so threads that Java
    // started are not detached by this code.
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        log("Jni: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**, hence the two
    // calls.
    status = vm->AttachCurrentThread(&env, nullptr);
#else
    status = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (status != JNI_OK) {
        log("Jni: cannot attach the thread (%d)", static_cast<int>(status));
        return nullptr;
    }
    pthread_once(&g_keyOnce, makeDetachKey);
    // Pthread runs a key's destructor only for threads whose value is not null. Storing the VM
    // therefore both marks this thread for detaching and hands detachThread its argument.
    pthread_setspecific(g_detachKey, vm);
    return env;
}

bool Jni::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    return getMethod(info, className, methodName, signature, true);
}

bool Jni::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName, const char* signature) {
    return getMethod(info, className, methodName, signature, false);
}

std::string Jni::jstringToStd(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    jsize length = env->GetStringLength(text);
    // These characters need not end in NUL, so the length is fetched separately and NULs inside
    // the text survive.
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env, "GetStringChars");
        return "";
    }
    std::string out = utf16::toUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    // Comes after the conversion, because chars must not be read once released.
    env->ReleaseStringChars(text, chars);
    return out;
}

jstring Jni::newStringUTF(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string units = utf16::fromUtf8(text);
    // NewString takes a count of UTF-16 units, not of bytes or characters: one character beyond
    // U+FFFF counts as two.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s) clearException(env, "NewString");
    return s;
}

bool Jni::clearException(JNIEnv* env, const char* what) {
    if (!env || !env->ExceptionCheck()) return false;
    log("Jni: %s: %s", what, takeException(env).c_str());
    return true;
}

}  // namespace eng
