/*
 * Checks the JNI helpers against a real Java VM and the methods of one Java class. The fixture
 * hands the VM to Jni and fetches the calling thread's environment before each test, then checks
 * that no Java exception is left pending. Log output is part of what is tested: a capturing sink
 * counts the lines written while it is in scope. The last test runs outside the fixture because it
 * needs Jni to have no VM, and it puts the previous one back.
 */
#include "engine/jni/Jni.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Log.h"
#include "testing/jvm/TestJvm.h"

namespace {

using eng::Jni;
using eng::JniLocalRef;
using eng::JniMethodInfo;
using testing::HasSubstr;

// JNI class lookups take names with slashes, not dots.
constexpr const char* kProbe = "jnitest/Probe";

// Collects log lines from construction to the end of its scope. The sink captures this, so the
// destructor has to put the previous sink back before the object goes away.
class LogLines {
public:
    LogLines() { previous_ = eng::setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogLines() { eng::setLogSink(previous_); }
    std::vector<std::string> lines;

private:
    eng::LogSink previous_;
};

class JniTest : public testing::Test {
protected:
    void SetUp() override {
        JavaVM* vm = mrtest::testJvm(MR_JNI_TEST_CLASSPATH);
        ASSERT_NE(vm, nullptr);
        // Set again for every test, so a test does not depend on what an earlier one left in Jni.
        Jni::setJavaVM(vm);
        env = Jni::getEnv();
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an assertion stopped SetUp, and env may still be null then.
        if (env) {
            EXPECT_FALSE(env->ExceptionCheck()) << "a test left a Java exception pending";
        }
    }

    // Calls a static method of the probe class that returns a string, with one string argument or
    // none. Failures come back as marker texts in angle brackets, so a comparison in the calling
    // test shows which step went wrong.
    std::string callStringMethod(const char* name, const char* signature, jstring arg = nullptr) {
        JniMethodInfo m;
        if (!Jni::getStaticMethodInfo(m, kProbe, name, signature)) return "<lookup failed>";
        JniLocalRef<jstring> result(env, static_cast<jstring>(
            arg ? env->CallStaticObjectMethod(m.classID.get(), m.methodID, arg)
                : env->CallStaticObjectMethod(m.classID.get(), m.methodID)));
        // This must come before the conversion, because most JNI functions may not be called while
        // an exception is pending.
        if (Jni::clearException(env, name)) return "<threw>";
        return result ? Jni::jstringToStd(env, result.get()) : "<null>";
    }

    // System.gc is just a request to the VM, and it is made three times here. The ASSERT macros
    // need a void function, and a failure leaves this helper, not the test that called it.
    void collectGarbage() {
        JniMethodInfo gc;
        ASSERT_TRUE(Jni::getStaticMethodInfo(gc, "java/lang/System", "gc", "()V"));
        for (int i = 0; i < 3; ++i) {
            env->CallStaticVoidMethod(gc.classID.get(), gc.methodID);
            ASSERT_FALSE(Jni::clearException(env, "gc"));
        }
    }

    JNIEnv* env = nullptr;
};

TEST_F(JniTest, StaticAndInstanceMethodsAreFoundAndCallable) {
    JniMethodInfo add;
    ASSERT_TRUE(Jni::getStaticMethodInfo(add, kProbe, "add", "(II)I"));
    EXPECT_EQ(add.env, env);
    ASSERT_TRUE(add.classID);
    EXPECT_EQ(add.env->CallStaticIntMethod(add.classID.get(), add.methodID, 2, 40), 42);
    ASSERT_FALSE(Jni::clearException(env, "add"));

    // The activity pattern: a static accessor for the object, then an instance method on it.
    JniMethodInfo instance;
    ASSERT_TRUE(Jni::getStaticMethodInfo(instance, kProbe, "getInstance", "()Ljava/lang/Object;"));
    JniLocalRef<jobject> probe(env, env->CallStaticObjectMethod(instance.classID.get(), instance.methodID));
    ASSERT_FALSE(Jni::clearException(env, "getInstance"));
    ASSERT_TRUE(probe);
    JniMethodInfo name;
    ASSERT_TRUE(Jni::getMethodInfo(name, kProbe, "name", "()Ljava/lang/String;"));
    // The method ID was looked up through the probe class, while the object came back typed as
    // Object; the call is valid because the object is an instance of that class.
    JniLocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(probe.get(), name.methodID)));
    ASSERT_FALSE(Jni::clearException(env, "name"));
    EXPECT_EQ(Jni::jstringToStd(env, text.get()), "probe");
}

TEST_F(JniTest, FailedLookupsClearTheExceptionLogAndLeaveTheInfoEmpty) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        bool isStatic;
    };
    const Case cases[] = {
        {"jnitest/NoSuchClass", "add", "(II)I", true},
        {kProbe, "getIntance", "()Ljava/lang/Object;", true},  // misspelt
        {kProbe, "add", "(JJ)J", true},                       // wrong signature
        {kProbe, "name", "()Ljava/lang/String;", true},       // instance method asked as static
        {kProbe, "add", "(II)I", false},                      // static method asked as instance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method + c.signature);
        JniMethodInfo info;
        // Without this successful lookup, the null checks below would also pass for a lookup that
        // leaves old values in place.
        ASSERT_TRUE(Jni::getStaticMethodInfo(info, kProbe, "add", "(II)I"));  // filled before
        // Created after the successful lookup, so the count of one covers the failing lookup
        // alone.
        LogLines log;
        bool found = c.isStatic ? Jni::getStaticMethodInfo(info, c.className, c.method, c.signature)
                                : Jni::getMethodInfo(info, c.className, c.method, c.signature);
        EXPECT_FALSE(found);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(info.env, nullptr);
        EXPECT_FALSE(info.classID);
        EXPECT_EQ(info.methodID, nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        // The line must name the part that was not found. For the first case that is the class,
        // "jnitest/NoSuchClass"; the other four use the probe class and expect the method name,
        // such as "getIntance".
        EXPECT_THAT(log.lines[0], HasSubstr(c.method == std::string("add") && c.className != std::string(kProbe)
                                                ? c.className
                                                : c.method));
    }
    LogLines log;
    JniMethodInfo info;
    // A null class name or method name is refused with one log line each, hence two in total.
    EXPECT_FALSE(Jni::getStaticMethodInfo(info, nullptr, "add", "(II)I"));
    EXPECT_FALSE(Jni::getMethodInfo(info, kProbe, nullptr, "()V"));
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(callStringMethod("sample", "()Ljava/lang/String;").substr(0, 1), "h") << "the VM is still usable";
}

TEST_F(JniTest, AnExceptionLeftPendingByEarlierCodeIsClearedBeforeALookup) {
    JniLocalRef<jclass> runtime(env, env->FindClass("java/lang/RuntimeException"));
    ASSERT_TRUE(runtime);
    // ThrowNew returns 0 once the exception is pending. The lookup must then log and clear it, and
    // still succeed.
    ASSERT_EQ(env->ThrowNew(runtime.get(), "left over"), 0);
    LogLines log;
    JniMethodInfo add;
    EXPECT_TRUE(Jni::getStaticMethodInfo(add, kProbe, "add", "(II)I"));
    EXPECT_FALSE(env->ExceptionCheck());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("left over"));
}

TEST_F(JniTest, StringsCrossBothWaysAsRealUtf8) {
    // Holds characters of one to four UTF-8 bytes and an embedded zero. JNI's modified UTF-8
    // writes the zero as c0 80 and the four-byte character as two three-byte surrogates, so an
    // exact match rules that form out. The zero is appended as a char because a literal would end
    // there.
    const std::string sample = std::string("h\xc3\xa9llo \xe4\xb8\x96\xe7\x95\x8c \xf0\x9f\x98\x80 ") + '\0' + "end";
    EXPECT_EQ(callStringMethod("sample", "()Ljava/lang/String;"), sample);
    EXPECT_EQ(callStringMethod("nothing", "()Ljava/lang/String;"), "<null>");
    EXPECT_EQ(Jni::jstringToStd(env, nullptr), "");

    JniLocalRef<jstring> sent(env, Jni::newStringUTF(env, sample));
    ASSERT_TRUE(sent);
    // The Java side lists the UTF-16 units in hex, which checks this direction without converting
    // back. The four-byte character U+1F600 appears as the pair d83d de00.
    EXPECT_EQ(callStringMethod("codeUnits", "(Ljava/lang/String;)Ljava/lang/String;", sent.get()),
              "68 e9 6c 6c 6f 20 4e16 754c 20 d83d de00 20 0 65 6e 64");
    EXPECT_EQ(Jni::jstringToStd(env, sent.get()), sample);

    // The literal is split because b is a hex digit and would otherwise become part of the \xff
    // escape. The invalid byte turns into one U+FFFD and its neighbours survive.
    JniLocalRef<jstring> broken(env, Jni::newStringUTF(env, "a\xff" "b"));
    EXPECT_EQ(callStringMethod("codeUnits", "(Ljava/lang/String;)Ljava/lang/String;", broken.get()), "61 fffd 62");
    JniLocalRef<jstring> empty(env, Jni::newStringUTF(env, ""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(Jni::jstringToStd(env, empty.get()), "");
}

TEST_F(JniTest, TheLocalReferenceGuardDeletesItsReference) {
    JniLocalRef<jclass> objectClass(env, env->FindClass("java/lang/Object"));
    jmethodID constructor = env->GetMethodID(objectClass.get(), "<init>", "()V");
    ASSERT_NE(constructor, nullptr);
    // Weak references do not keep their objects alive, so they can show afterwards which object
    // was collected.
    jweak released;
    jweak kept;
    jobject stillHeld;
    {
        JniLocalRef<jobject> a(env, env->NewObject(objectClass.get(), constructor));
        JniLocalRef<jobject> b(env, env->NewObject(objectClass.get(), constructor));
        released = env->NewWeakGlobalRef(a.get());
        kept = env->NewWeakGlobalRef(b.get());
        // Release hands the local reference to the caller, so the guard no longer deletes it; it
        // is deleted by hand below.
        stillHeld = b.release();
    }
    collectGarbage();
    // A weak reference compares equal to null once its object has been collected.
    EXPECT_TRUE(env->IsSameObject(released, nullptr)) << "the guard's object was collected";
    EXPECT_FALSE(env->IsSameObject(kept, nullptr)) << "a released reference keeps its object";
    env->DeleteLocalRef(stillHeld);
    env->DeleteWeakGlobalRef(released);
    env->DeleteWeakGlobalRef(kept);
}

TEST_F(JniTest, ANativeThreadIsAttachedOnFirstUseAndDetachedWhenItEnds) {
    JNIEnv* threadEnv = nullptr;
    JNIEnv* again = nullptr;
    jint sum = 0;
    jobject javaThread = nullptr;  // global reference
    // The worker stores its results and asserts nothing; a failed step leaves the starting values,
    // which the checks after the join then report.
    std::thread worker([&] {
        threadEnv = Jni::getEnv();
        again = Jni::getEnv();
        JniMethodInfo add;
        if (Jni::getStaticMethodInfo(add, kProbe, "add", "(II)I")) {
            sum = add.env->CallStaticIntMethod(add.classID.get(), add.methodID, 20, 3);
            Jni::clearException(add.env, "add");
        }
        JniMethodInfo current;
        if (Jni::getStaticMethodInfo(current, kProbe, "currentThread", "()Ljava/lang/Thread;")) {
            JniLocalRef<jobject> t(threadEnv, threadEnv->CallStaticObjectMethod(current.classID.get(), current.methodID));
            // Local references are valid just in the thread that made them, so the Thread object
            // needs a global one to outlive the worker.
            if (!Jni::clearException(threadEnv, "currentThread")) javaThread = threadEnv->NewGlobalRef(t.get());
        }
    });
    // The join makes the captured variables ready to read and ensures the thread has ended before
    // isAlive is asked.
    worker.join();

    ASSERT_NE(threadEnv, nullptr);
    EXPECT_NE(threadEnv, env) << "every thread has its own environment";
    EXPECT_EQ(again, threadEnv) << "a second call reuses the attachment";
    EXPECT_EQ(sum, 23);
    ASSERT_NE(javaThread, nullptr);
    JniLocalRef<jclass> threadClass(env, env->FindClass("java/lang/Thread"));
    jmethodID isAlive = env->GetMethodID(threadClass.get(), "isAlive", "()Z");
    // A thread that was still attached would be reported as alive.
    EXPECT_FALSE(env->CallBooleanMethod(javaThread, isAlive)) << "the ended thread was detached";
    EXPECT_FALSE(Jni::clearException(env, "isAlive"));
    env->DeleteGlobalRef(javaThread);
}

TEST(JniWithoutVm, EveryCallFailsWithALogLineInsteadOfCrashing) {
    JavaVM* previous = Jni::getJavaVM();
    Jni::setJavaVM(nullptr);
    LogLines log;
    EXPECT_EQ(Jni::getEnv(), nullptr);
    JniMethodInfo info;
    EXPECT_FALSE(Jni::getStaticMethodInfo(info, kProbe, "add", "(II)I"));
    EXPECT_FALSE(Jni::getMethodInfo(info, kProbe, "name", "()Ljava/lang/String;"));
    EXPECT_EQ(Jni::jstringToStd(nullptr, nullptr), "");
    EXPECT_EQ(Jni::newStringUTF(nullptr, "x"), nullptr);
    // The total is exact over the five calls above, so an added or doubled log message breaks this
    // test.
    EXPECT_EQ(log.lines.size(), 3u);
    Jni::setJavaVM(previous);
}

}  // namespace
