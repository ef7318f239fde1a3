#include "testing/jvm/TestJvm.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/Jni.h"

#if defined(__SANITIZE_ADDRESS__)
#define MR_TEST_JVM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MR_TEST_JVM_ASAN 1
#endif
#endif

#ifdef MR_TEST_JVM_ASAN
// The JVM uses SIGSEGV, SIGBUS and SIGFPE for its own checks: leave those to it. Its own
// allocations show as leaks at exit (as in tests/lsan.supp); built in so that the binary also
// runs clean when started by hand.
extern "C" const char* __asan_default_options() { return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
#endif

namespace mrtest {

JavaVM* testJvm(const std::string& classPath, const std::string& libraryPath) {
    static JavaVM* vm = [&] {
        std::vector<std::string> texts = {
            "-Djava.class.path=" + classPath,
            "-Xcheck:jni",  // the VM itself reports misuse of JNI, such as leaked local references
            "-Xrs",         // leave Ctrl-C and friends to the test runner
        };
        if (!libraryPath.empty()) texts.insert(texts.begin() + 1, "-Djava.library.path=" + libraryPath);
        std::vector<JavaVMOption> options;
        for (std::string& t : texts) options.push_back(JavaVMOption{t.data(), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        const jint status = JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args);
        if (status != JNI_OK) {
            eng::log("testJvm: JNI_CreateJavaVM failed (%d)", static_cast<int>(status));
            return static_cast<JavaVM*>(nullptr);
        }
        eng::Jni::setJavaVM(created);
        return created;
    }();
    return vm;
}

}  // namespace mrtest
