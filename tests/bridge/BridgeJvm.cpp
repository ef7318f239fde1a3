#include "tests/bridge/BridgeJvm.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/Jni.h"

#if defined(__SANITIZE_ADDRESS__)
#define MR_BRIDGE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MR_BRIDGE_ASAN 1
#endif
#endif

#ifdef MR_BRIDGE_ASAN
// The JVM uses SIGSEGV, SIGBUS and SIGFPE for its own checks: leave those to it. Its own
// allocations show as leaks at exit.
extern "C" const char* __asan_default_options() { return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
#endif

namespace bridgetest {

JavaVM* bridgeJvm() {
    static JavaVM* vm = [] {
        static std::vector<std::string> texts = {
            std::string("-Djava.class.path=") + MR_BRIDGE_CLASSPATH,
            std::string("-Djava.library.path=") + MR_BRIDGE_LIBRARY_DIR,
            "-Xcheck:jni",  // the VM reports misuse of JNI, such as leaked local references
            "-Xrs",
        };
        std::vector<JavaVMOption> options;
        for (std::string& t : texts) options.push_back(JavaVMOption{t.data(), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            eng::log("bridgeJvm: JNI_CreateJavaVM failed");
            return static_cast<JavaVM*>(nullptr);
        }
        eng::Jni::setJavaVM(created);
        return created;
    }();
    return vm;
}

}  // namespace bridgetest
