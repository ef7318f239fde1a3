// The native methods of the Java activity, one per entry point of the call table. Each copies
// its strings (a null String is the empty text) and flags (any non-zero value is true) and hands
// them to the bridge, which forwards to the platform facade or the ad helper; the work itself
// happens on the game thread.
#include <jni.h>

#include <string>

#include "engine/jni/Jni.h"
#include "platform/KRAndroidCpp.h"

namespace {
std::string copyText(JNIEnv* env, jstring s) { return eng::Jni::jstringToStd(env, s); }
bool isTrue(jboolean b) { return b != JNI_FALSE; }
KRAndroidCpp& bridge() { return *KRAndroidCpp::toIns(); }
}  // namespace

// A parameter as Java passes it (after the environment and the activity), and as the bridge takes it.
#define KR_JNI_PARAM_Int(n) , jint n
#define KR_JNI_PARAM_Bool(n) , jboolean n
#define KR_JNI_PARAM_Text(n) , jstring n
#define KR_JNI_PARAM_
#define KR_JNI_VALUE_Int(n) n
#define KR_JNI_VALUE_Bool(n) isTrue(n)
#define KR_JNI_VALUE_Text(n) copyText(env, n)
#define KR_JNI_VALUE_

#define KR_NATIVE_METHOD(kind, name, entry, params, ...)                                                   \
    JNIEXPORT void JNICALL KR_JNI_ENTRY(entry)([[maybe_unused]] JNIEnv * env,                              \
                                               jobject KR_SEQ(JNI_PARAM, params)) {                        \
        bridge().name(KR_LIST(JNI_VALUE, params));                                                         \
    }

extern "C" {
KR_ENTRY_POINTS(KR_NATIVE_METHOD)
}  // extern "C"
