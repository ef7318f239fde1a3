// The facade's life, its synchronous operations, analytics and online parameters.
#include "platform/KRIosAndroid.h"

#include <atomic>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRPlatformJson.h"
#include "platform/logger/logger.h"

namespace {
// Null before the first use and again after destroyInstance(). Atomic because Java threads read
// and set it too.
std::atomic<KRIosAndroid*> s_instance{nullptr};
// The last number given to a facade. The constructor raises it first, so the first facade gets 1
// and no two share a number.
std::atomic<uint64_t> s_lastSerial{0};

// Operations take C strings that may be null, and building a std::string from null is undefined;
// null becomes the empty text here.
std::string text(const char* s) { return s ? s : ""; }
KRAndroidCpp& bridge() { return *KRAndroidCpp::toIns(); }
}  // namespace

// Can be called from any thread without a lock; once an instance is published, a call costs one
// atomic read.
KRIosAndroid* KRIosAndroid::GetInstance() {
    KRIosAndroid* instance = s_instance.load();
    if (instance) return instance;
    // Java threads may bring notices before the game thread has made the facade: the first to
    // publish its instance wins, the others drop theirs and use it.
    KRIosAndroid* made = new KRIosAndroid();
    // When another thread was first, the failed exchange writes that thread's instance into
    // `instance`, which is what gets returned below.
    if (s_instance.compare_exchange_strong(instance, made)) return made;
    made->release();
    return instance;
}

void KRIosAndroid::destroyInstance() {
    // The exchange hands the pointer to one caller only, so two calls cannot release the same
    // instance twice. A later GetInstance() makes a new facade with a new serial.
    if (KRIosAndroid* instance = s_instance.exchange(nullptr)) instance->release();
}

KRIosAndroid::KRIosAndroid() : serial_(++s_lastSerial) {}

KRIosAndroid::~KRIosAndroid() {
    // Callbacks scheduled for this object would otherwise fire on freed memory.
    eng::Director::instance().scheduler().unscheduleAllForTarget(this);
}

// The task carries the serial, not a pointer to the facade. If facade 1 posts and is replaced by
// facade 2 before the task's turn, 1 does not match 2 and the task is dropped. Comparing addresses
// would not do, because a new object may get the old one's address.
void KRIosAndroid::postToGameThread(std::function<void(KRIosAndroid&)> task) {
    const uint64_t serial = serial_;
    eng::Director::instance().runOnGameThread([serial, task = std::move(task)] {
        KRIosAndroid* self = s_instance.load();
        if (self && self->serial_ == serial) task(*self);
    });
}

// Zero, a negative value or an unset source all give the default: 12.5 is used as it is, 0 becomes
// 30.
float KRIosAndroid::requestTimeout() {
    const float seconds = tuningValue_ ? tuningValue_(kRequestTimeoutParam) : 0.f;
    return seconds > 0.f ? seconds : kDefaultRequestTimeout;
}

size_t KRIosAndroid::pendingRequestCount() const {
    return requests_.pendingCount();
}

// ---- Synchronous operations ------------------------------------------------------------------

std::string KRIosAndroid::PXGetVersionString() { return bridge().PXGetVersionString(); }
// The operations from here on forward straight to Java and cache nothing, so each query gives the
// state at the moment of the call.
void KRIosAndroid::PXOnGameLoaded() { bridge().PXOnGameLoaded(); }
void KRIosAndroid::PXShowUserCenter() { bridge().PXShowUserCenter(); }
void KRIosAndroid::PXHideUserCenter() { bridge().PXHideUserCenter(); }
bool KRIosAndroid::PXIsAccountLoggin() { return bridge().PXIsAccountLoggin(); }
bool KRIosAndroid::PXIsGuestLoggin() { return bridge().PXIsGuestLoggin(); }
void KRIosAndroid::PXLogOut() { bridge().PXLogOut(); }
void KRIosAndroid::PXShowLoginLayer() { bridge().PXShowLoginLayer(); }
void KRIosAndroid::PXShowRegisterLayer() { bridge().PXShowRegisterLayer(); }
void KRIosAndroid::PXHideLoginLayer() { bridge().PXHideLoginLayer(); }
void KRIosAndroid::PXHideRegisterLayer() { bridge().PXHideRegisterLayer(); }
void KRIosAndroid::PXShowRankList() { bridge().PXShowRankList(); }
void KRIosAndroid::PXShowChallengeBox() { bridge().PXShowChallengeBox(); }
void KRIosAndroid::PXHideRankList() {}
void KRIosAndroid::PXHideChallengeBox() {}

// An empty answer skips the parsing and returns the record as its constructor made it.
UserDetailInfo KRIosAndroid::PXGetMyUserDetailInfo() {
    UserDetailInfo info;
    const std::string json = bridge().PXGetMyUserDetailInfo();
    if (!json.empty()) KRPlatformJson::readAnswer(json, info);
    return info;
}

int KRIosAndroid::PXGetCurrentCredit() { return bridge().PXGetCurrentCredit(); }
bool KRIosAndroid::PXIsRankingOpened() { return bridge().PXIsRankingOpened(); }
bool KRIosAndroid::PXHasUnclaimeRankingReward() { return bridge().PXHasUnclaimeRankingReward(); }
int KRIosAndroid::PXGetCurUserBattleStatus() { return bridge().PXGetCurUserBattleStatus(); }
void KRIosAndroid::PXShowLBSLayer(int page) { bridge().PXShowLBSLayer(page); }
void KRIosAndroid::PXHideLBSLayer() { bridge().PXHideLBSLayer(); }
bool KRIosAndroid::PXIsSocialAppInstall(const char* app) { return bridge().PXIsSocialAppInstall(text(app)); }
std::string KRIosAndroid::PXGetAppURL() { return bridge().PXGetAppURL(); }
bool KRIosAndroid::PXIsDevicePushOpened() { return bridge().PXIsDevicePushOpened(); }
void KRIosAndroid::PXSetDevicePushOnOff(bool on) { bridge().PXSetDevicePushOnOff(on); }
void KRIosAndroid::PXCleanAllPush() { bridge().PXCleanAllPush(); }

// The texts pass through unchecked except for null, so the caller must already have put `when` in
// the expected format.
void KRIosAndroid::PXDelayPush(const char* action, const char* body, const char* when) {
    bridge().PXDelayPush(text(action), text(body), text(when));
}

void KRIosAndroid::PXRepeatedPush(const char* action, const char* body, int a, int b, bool flag, const char* extra) {
    bridge().PXRepeatedPush(text(action), text(body), a, b, flag, text(extra));
}

void KRIosAndroid::PXCancelPush(const char* key) { bridge().PXCancelPush(text(key)); }
void KRIosAndroid::PXShowRecommendGame() { bridge().PXShowRecommendGame(); }
void KRIosAndroid::PXShowAD(const char* position) { bridge().PXShowAD(text(position)); }
void KRIosAndroid::PXTriggerBattleStart() { bridge().PXTriggerBattleStart(); }
void KRIosAndroid::PXTriggerScoreChange(int total, int added) { bridge().PXTriggerScoreChange(total, added); }
std::string KRIosAndroid::PXGetDeviceID() { return bridge().PXGetDeviceID(); }
// Looks for "zh" anywhere in the text: "zh-CN" gives true, "en-US" false, and an empty text false.
bool KRIosAndroid::PXGetLanguage() { return bridge().PXGetLanguage().find("zh") != std::string::npos; }
int KRIosAndroid::PXGetTimeZone() { return bridge().PXGetTimeZone(); }
void KRIosAndroid::PXGotoGame(int gameid) { bridge().PXGotoGame(gameid); }
std::string KRIosAndroid::PXGetWriteFilePath() { return bridge().PXGetWriteFilePath(); }
void KRIosAndroid::EvaluationGame() { bridge().EvaluationGame(); }
void KRIosAndroid::showTipMessage(const char* message) { bridge().showTipMessage(text(message)); }

// The engine offers no way to open a browser here; the request is only logged.
void KRIosAndroid::openURL(const std::string& url) { eng::log("openURL:%s", url.c_str()); }

// ---- Analytics and online parameters ---------------------------------------------------------

void KRIosAndroid::analyticsForEventId(const char* name) { logger_onEvent(text(name).c_str(), "@last"); }

// The temporary string made by text() lives until the end of the statement, so the C pointer is
// valid for the whole call.
void KRIosAndroid::analyticsForCollect(const char* name, int value) {
    logger_onCollect(text(name).c_str(), value, "@last");
}

void KRIosAndroid::analyticsForSubStart(const char* name) { logger_onSubStart(text(name).c_str()); }
void KRIosAndroid::analyticsForSubEnd(const char* name) { logger_onSubEnd(text(name).c_str()); }

// Asks the library twice: first without a buffer to learn the length, then with one to get the
// value.
std::string KRIosAndroid::getKelpConfigForKey(const char* key, const std::string& fallback) {
    const std::string k = text(key);
    const int n = logger_getParamValue(k.c_str(), nullptr, 0, nullptr);
    if (n > 0) {
        // One char more than the length, for the closing zero: a value of 5 characters gets a
        // buffer of 6. The buffer starts as all zeros, so the text ends properly even if the
        // library writes only the characters.
        std::vector<char> buffer(size_t(n) + 1, '\0');
        logger_getParamValue(k.c_str(), buffer.data(), n + 1, fallback.c_str());
        return std::string(buffer.data());
    }
    // Only -1 selects the fallback. A length of 0 gives an empty string, so callers must be ready
    // for an empty value even when they pass a fallback.
    if (n == -1) return fallback;
    return std::string();
}
