// Forwarding: calls into Java go to the Jni… functions; answers and notices to the facade,
// ad messages to the handler the ad helper set.
#include "platform/KRAndroidCpp.h"

#include "engine/base/Log.h"
#include "platform/KRIosAndroid.h"

KRAndroidCpp* KRAndroidCpp::toIns() {
    static KRAndroidCpp instance;
    return &instance;
}

#define KR_FORWARD_CALL(kind, name, java, signature, params) \
    KR_RESULT_##kind KRAndroidCpp::name(KR_LIST(PARAM, params)) { return Jni##name(KR_LIST(ARG, params)); }
KR_CALLS_INTO_JAVA(KR_FORWARD_CALL)
#undef KR_FORWARD_CALL

// Answers and notices go to the facade's operation of the same name; the ad message below.
#define KR_FORWARD_ENTRY_Answer(name, params) \
    void KRAndroidCpp::name(KR_LIST(PARAM, params)) { KRIosAndroid::GetInstance()->name(KR_LIST(ARG, params)); }
#define KR_FORWARD_ENTRY_Notice KR_FORWARD_ENTRY_Answer
#define KR_FORWARD_ENTRY_Ad(name, params)
#define KR_FORWARD_ENTRY(kind, name, entry, params, ...) KR_FORWARD_ENTRY_##kind(name, params)
KR_ENTRY_POINTS(KR_FORWARD_ENTRY)
#undef KR_FORWARD_ENTRY
#undef KR_FORWARD_ENTRY_Answer
#undef KR_FORWARD_ENTRY_Notice
#undef KR_FORWARD_ENTRY_Ad

void KRAndroidCpp::setAdsMessageHandler(AdsMessageHandler handler) { adsMessageHandler_ = handler; }
void KRAndroidCpp::adsEventBack(const std::string& message) {
    if (AdsMessageHandler handler = adsMessageHandler_.load()) handler(message);
    else eng::log("KRAndroidCpp: ad message %s before the ad helper, dropped", message.c_str());
}
