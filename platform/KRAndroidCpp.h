#pragma once
// The bridge to the app's Java activity, made from the call table (platform/KRPlatformCalls.h).
// The Jni… free functions do the JNI work, one per Java method; they are linked only into the
// native library and the desktop host (the game's tests link a scriptable fake in their place).
// KRAndroidCpp forwards to them, and forwards the answers and notices that arrive from Java to
// the platform facade and the ad helper. A request (a call that carries a request id) returns
// whether Java took it.
#include <atomic>
#include <string>

#include "platform/KRPlatformCalls.h"

// The free functions doing the JNI work, one per call into Java: Jni<native name> (see the table).
#define KR_JNI_FUNCTION(kind, name, java, signature, params) KR_RESULT_##kind Jni##name(KR_LIST(PARAM, params));
KR_CALLS_INTO_JAVA(KR_JNI_FUNCTION)
#undef KR_JNI_FUNCTION

class KRAndroidCpp {
public:
    static KRAndroidCpp* toIns();
    void init() {}

#define KR_BRIDGE_CALL(kind, name, java, signature, params) KR_RESULT_##kind name(KR_LIST(PARAM, params));
#define KR_BRIDGE_ENTRY(kind, name, entry, params, ...) void name(KR_LIST(PARAM, params));
    // Calls into Java, one per row of the table.
    KR_CALLS_INTO_JAVA(KR_BRIDGE_CALL)
    // Answers and notices from Java (any thread), one per entry point.
    KR_ENTRY_POINTS(KR_BRIDGE_ENTRY)
#undef KR_BRIDGE_CALL
#undef KR_BRIDGE_ENTRY

    // Who takes the ad networks' messages (any thread): the ad helper, as the library loads.
    using AdsMessageHandler = void (*)(const std::string& message);
    void setAdsMessageHandler(AdsMessageHandler handler);

private:
    KRAndroidCpp() = default;
    std::atomic<AdsMessageHandler> adsMessageHandler_{nullptr};
};
