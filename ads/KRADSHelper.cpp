/*
 * Passes ad commands straight to the Java bridge and brings the networks' messages back as game
 * events. A message goes from the bridge's handler to adsEventBack(), which posts it to the game
 * thread, where deliver() drops or dispatches it. The flag videoAbandoned_ links the two
 * directions: starting a video clears it, and deliver() consults it.
 */
#include "ads/KRADSHelper.h"

#include "events/KRRefValue.h"
#include "events/KREventNames.h"
#include "app/KRGameHelper.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "platform/KRAndroidCpp.h"

namespace {
KRAndroidCpp& bridge() { return *KRAndroidCpp::toIns(); }

// The bridge hands the ad networks' messages to the helper. Set as the library loads, so that no
// message reaches the bridge before it knows where they go.
[[maybe_unused]] const bool adsMessagesHandled = [] {
    // The helper is looked up when a message arrives, so registering the handler does not itself
    // create it.
    bridge().setAdsMessageHandler([](const std::string& message) { KRADSHelper::GetInstance()->adsEventBack(message); });
    return true;
}();
}  // namespace

KRADSHelper* KRADSHelper::GetInstance() {
    static KRADSHelper* instance = new KRADSHelper();
    return instance;
}

// The banner and the Admob video are left out; each has its own init call.
void KRADSHelper::initADS() {
    initAdmobInterstitial();
    initVungleVideo();
}

void KRADSHelper::initAdmobBanner() { bridge().initAdmobBanner(); }
void KRADSHelper::admobShowBannerAD() { bridge().admobShowBannerAD(); }
void KRADSHelper::admobHideBannerAD() { bridge().admobHideBannerAD(); }
void KRADSHelper::initAdmobInterstitial() { bridge().initAdmobInterstitial(); }
bool KRADSHelper::isAdmobInterstitialReady() { return bridge().isAdmobInterstitialReady(); }
void KRADSHelper::admobShowInterstitial() { bridge().admobShowInterstitial(); }
void KRADSHelper::initAdmobVideo() { bridge().initAdmobVideo(); }
bool KRADSHelper::isAdmobVideoReady() { return bridge().isAdmobVideoReady(); }
void KRADSHelper::admobPlayVideo() {
    // Cleared before playing, or the end of the new video would be taken for that of the abandoned
    // one and dropped.
    videoAbandoned_ = false;
    bridge().admobPlayVideo();
}
void KRADSHelper::initVungleVideo() { bridge().initVungleVideo(); }
bool KRADSHelper::isVungleVideoReady() { return bridge().isVungleVideoReady(); }
void KRADSHelper::vunglePlayVideo() {
    videoAbandoned_ = false;
    bridge().vunglePlayVideo();
}

bool KRADSHelper::isVideoCompleted(const std::string& message) {
    return message == kAdsCompletedAdmobVideo || message == kAdsCompletedVungleVideo;
}

bool KRADSHelper::isVideoBroken(const std::string& message) {
    return message == kAdsCloseAdmobVideo || message == kAdsFailedAdmobVideo || message == kAdsCloseVungleVideo ||
           message == kAdsFailedVungleVideo;
}

void KRADSHelper::adsEventBack(const std::string& message) {
    // The message is captured by value because the posted task can run after the caller's string
    // is gone.
    eng::Director::instance().runOnGameThread([message] { GetInstance()->deliver(message); });
}

void KRADSHelper::deliver(const std::string& message) {
    // One ending message uses up the flag. Other messages are dispatched even while it is set, and
    // leave it set for the ending still to come.
    if (videoAbandoned_ && (isVideoCompleted(message) || isVideoBroken(message))) {
        videoAbandoned_ = false;
        eng::log("KRADSHelper: %s of a video no longer awaited, ignored", message.c_str());
        return;
    }
    KRGameHelper::pushEvent(kEventADSBack, KRStringValue::create(message));
}
