#include "tests/engine/jni/TestJvm.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define MR_JNI_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MR_JNI_TEST_ASAN 1
#endif
#endif

#ifdef MR_JNI_TEST_ASAN
// The JVM's own allocations show as leaks at exit (as in tests/lsan.supp); built in so that the
// binary also runs clean when started by hand. The sanitizer's signal handling needs no change:
// the JVM installs its SIGSEGV/SIGFPE handlers over the sanitizer's and they run as they should.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}
#endif

namespace jnitest {

JavaVM* testJvm() {
    static JavaVM* vm = [] {
        static std::vector<std::string> texts = {
            std::string("-Djava.class.path=") + MR_JNI_TEST_CLASSPATH,
            "-Xcheck:jni",  // the VM itself reports misuse of JNI
            "-Xrs",         // leave Ctrl-C and friends to the test runner
        };
        std::vector<JavaVMOption> options;
        for (auto& t : texts) options.push_back(JavaVMOption{t.data(), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        jint status = JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args);
        if (status != JNI_OK) {
            eng::log("testJvm: JNI_CreateJavaVM failed (%d)", static_cast<int>(status));
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    return vm;
}

}  // namespace jnitest
