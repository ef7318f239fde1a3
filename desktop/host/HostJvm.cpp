/*
 * Embeds one Java VM in the process and calls the activity's static methods through JNI. The VM
 * pointer and the class references are globals that start() fills; the other calls fetch the
 * thread's JNIEnv and do nothing, or report failure, while these are unset. So start() comes
 * first, then startActivity(), then advanceFrame() before each frame. Calls also come the other
 * way: the trace class calls a native function here, which passes each line to the sink.
 */
#include "desktop/host/HostJvm.h"

#include <jni.h>

#include <iterator>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/Jni.h"

namespace desktop {

namespace {

constexpr const char* kActivityClass = "com/mintleaf/PocketLeap/AppActivity";
constexpr const char* kTraceClass = "com/mintleaf/desktop/HostTrace";

JavaVM* g_vm = nullptr;
jclass g_activity = nullptr;  // global reference
jclass g_trace = nullptr;     // global reference
jmethodID g_advanceFrame = nullptr;  // asked every frame, so looked up once
std::mutex g_sinkMutex;
std::function<void(const std::string&)> g_sink;

JNIEnv* env() { return eng::Jni::getEnv(); }

// The sink is copied under the lock and called outside it, so a sink may itself call traceCalls()
// without a deadlock. A call already under way can therefore still reach the old sink just after
// it was replaced.
void JNICALL traceCall(JNIEnv* e, jclass, jstring line) {
    const std::string text = eng::Jni::jstringToStd(e, line);
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        sink = g_sink;
    }
    if (sink) sink(text);
}

// FindClass gives a local reference, good only on this thread and for a limited time; the global
// one keeps the class usable from later calls and keeps its method IDs valid.
jclass globalClass(JNIEnv* e, const char* name) {
    eng::JniLocalRef<jclass> local(e, e->FindClass(name));
    if (!local) {
        eng::Jni::clearException(e, name);
        return nullptr;
    }
    return static_cast<jclass>(e->NewGlobalRef(local.get()));
}

// Calls a static void method of the activity class; false when it cannot.
template <class... A>
bool callStatic(const char* name, const char* signature, A... args) {
    JNIEnv* e = env();
    if (!e || !g_activity) return false;
    jmethodID m = e->GetStaticMethodID(g_activity, name, signature);
    if (!m) {
        eng::Jni::clearException(e, name);
        return false;
    }
    e->CallStaticVoidMethod(g_activity, m, args...);
    return !eng::Jni::clearException(e, name);
}

struct LocalString {
    LocalString(JNIEnv* e, const std::string& s) : ref(e, eng::Jni::newStringUTF(e, s)) {}
    eng::JniLocalRef<jstring> ref;
};

}  // namespace

// Whatever is not "zh" is reported as "en".
std::string deviceLanguage(const std::string& option) { return option == "zh" ? "zh-CN" : "en"; }

bool HostJvm::isStarted() { return g_vm != nullptr; }

bool HostJvm::start(const JvmSettings& settings, std::string& error) {
    // A later call succeeds without looking at its settings: the options of the first start stay
    // in force.
    if (g_vm) return true;
    std::vector<std::string> texts = {
        "-Djava.class.path=" + settings.classPath,
        "-Djava.library.path=" + settings.libraryDir,
        "-Djava.awt.headless=true",
        "-Xrs",  // Ctrl-C and the other signals stay with the host
    };
    // The Java side is a small stand-in of the activity and its platform: a lean VM keeps the
    // host's resident memory near the game's own (measured at the main menu: 111 MB with the VM's
    // defaults, 98 MB with these).
    const char* const lean[] = {
        "-XX:+UseSerialGC",     // no parallel collector's threads and remembered sets
        "-Xms4m", "-Xmx128m",   // a small heap to start with; the cap is only reserved
        "-Xss256k",             // Java thread stacks
        "-Xint",                // no compiler threads and code cache: the Java side does little
        "-Xshare:off",          // the shared class archive stays 12 MB resident; loading the few
                                // classes the stand-in needs costs less
        "-XX:-UsePerfData",     // no shared performance counters file
    };
    texts.insert(texts.end(), std::begin(lean), std::end(lean));
    // The caller's options come last so that they override the ones above, e.g. -Xmixed after
    // -Xint.
    texts.insert(texts.end(), settings.extraOptions.begin(), settings.extraOptions.end());
    std::vector<JavaVMOption> options;
    // Each option points into the buffer of its string, so `texts` must neither change nor go away
    // before the VM is created.
    for (std::string& t : texts) options.push_back(JavaVMOption{t.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(options.size());
    args.options = options.data();
    // An option the VM does not know makes its creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* e = nullptr;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) {
        // Keeps isStarted() false after a failed creation.
        g_vm = nullptr;
        error = "cannot create the Java VM";
        return false;
    }
    eng::Jni::setJavaVM(g_vm);
    // Loading the class runs its static initialiser, which loads libMarbleRush.so.
    g_activity = globalClass(e, kActivityClass);
    if (!g_activity) {
        error = std::string("cannot load ") + kActivityClass + " from " + settings.classPath;
        return false;
    }
    g_trace = globalClass(e, kTraceClass);
    // Tracing is optional: without this class the start still succeeds and traceCalls() only
    // stores its sink.
    if (g_trace) {
        JNINativeMethod method{const_cast<char*>("call"), const_cast<char*>("(Ljava/lang/String;)V"),
                               reinterpret_cast<void*>(&traceCall)};
        // When the native method cannot be bound the class is dropped, so tracing can't be
        // switched on and then fail at its first call.
        if (e->RegisterNatives(g_trace, &method, 1) != 0) {
            eng::Jni::clearException(e, "RegisterNatives");
            e->DeleteGlobalRef(g_trace);
            g_trace = nullptr;
        }
    }
    return true;
}

bool HostJvm::startActivity(const ActivitySettings& s, std::string& error) {
    JNIEnv* e = env();
    if (!e || !g_activity) {
        error = "no Java VM";
        return false;
    }
    // Set before the activity starts, so that its first answers already follow the scenario; an
    // unknown name stops the start.
    if (!s.scenario.empty() && !setPlatformScenario(s.scenario)) {
        error = "unknown platform scenario '" + s.scenario + "' (the table is in desktop/README.md)";
        return false;
    }
    LocalString dir(e, s.dataDir), lang(e, s.language);
    if (!callStatic("startDesktop", "(Ljava/lang/String;Ljava/lang/String;II)V", dir.ref.get(), lang.ref.get(),
                    jint(s.answerDelayFrames), jint(s.videoFrames))) {
        error = "the activity did not start";
        return false;
    }
    return true;
}

void HostJvm::advanceFrame(uint64_t frame) {
    JNIEnv* e = env();
    if (!e || !g_activity) return;
    // A failed lookup leaves the ID null, so the next frame tries again.
    if (!g_advanceFrame) g_advanceFrame = e->GetStaticMethodID(g_activity, "advanceFrame", "(J)V");
    if (!g_advanceFrame) {
        eng::Jni::clearException(e, "advanceFrame");
        return;
    }
    e->CallStaticVoidMethod(g_activity, g_advanceFrame, jlong(frame));
    eng::Jni::clearException(e, "advanceFrame");
}

void HostJvm::deliverPush(const std::string& type, const std::string& value) {
    JNIEnv* e = env();
    if (!e) return;
    LocalString t(e, type), v(e, value);
    callStatic("deliverPush", "(Ljava/lang/String;Ljava/lang/String;)V", t.ref.get(), v.ref.get());
}

void HostJvm::setDeviceLanguage(const std::string& language) {
    JNIEnv* e = env();
    if (!e) return;
    LocalString l(e, language);
    callStatic("setDeviceLanguage", "(Ljava/lang/String;)V", l.ref.get());
}

bool HostJvm::setPlatformScenario(const std::string& name) {
    JNIEnv* e = env();
    if (!e || !g_activity) return false;
    jmethodID m = e->GetStaticMethodID(g_activity, "setPlatformScenario", "(Ljava/lang/String;)Z");
    if (!m) {
        eng::Jni::clearException(e, "setPlatformScenario");
        return false;
    }
    LocalString n(e, name);
    const jboolean known = e->CallStaticBooleanMethod(g_activity, m, n.ref.get());
    // The exception check stands first so that it runs whatever the answer was; an answer given
    // along with an exception does not count.
    return !eng::Jni::clearException(e, "setPlatformScenario") && known;
}

std::string HostJvm::lastAnswerThread() {
    JNIEnv* e = env();
    if (!e || !g_activity) return "";
    jmethodID m = e->GetStaticMethodID(g_activity, "lastAnswerThread", "()Ljava/lang/String;");
    if (!m) {
        eng::Jni::clearException(e, "lastAnswerThread");
        return "";
    }
    eng::JniLocalRef<jstring> s(e, static_cast<jstring>(e->CallStaticObjectMethod(g_activity, m)));
    if (eng::Jni::clearException(e, "lastAnswerThread")) return "";
    return eng::Jni::jstringToStd(e, s.get());
}

void HostJvm::traceCalls(std::function<void(const std::string&)> sink) {
    // Read before the move below, which leaves `sink` in an unspecified state.
    const bool on = static_cast<bool>(sink);
    {
        // The sink is in place before Java starts reporting, so the first line is not lost. When
        // tracing stops, the sink is emptied first and traceCall() drops lines that still arrive.
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        g_sink = std::move(sink);
    }
    JNIEnv* e = env();
    if (!e || !g_trace) return;
    jmethodID m = e->GetStaticMethodID(g_trace, "enable", "(Z)V");
    if (!m) {
        eng::Jni::clearException(e, "HostTrace.enable");
        return;
    }
    e->CallStaticVoidMethod(g_trace, m, jboolean(on));
    eng::Jni::clearException(e, "HostTrace.enable");
}

void HostJvm::stopActivity() { callStatic("shutdownDesktop", "()V"); }

}  // namespace desktop
