#include "ads/KRADSHelper.h"

#include "ads/KRRefValue.h"
#include "app/KRGameHelper.h"
#include "engine/director/Director.h"
#include "platform/KRAndroidCpp.h"

namespace {
KRAndroidCpp& bridge() { return *KRAndroidCpp::toIns(); }
}  // namespace

KRADSHelper* KRADSHelper::GetInstance() {
    static KRADSHelper* instance = new KRADSHelper();
    return instance;
}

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
void KRADSHelper::admobPlayVideo() { bridge().admobPlayVideo(); }
void KRADSHelper::initVungleVideo() { bridge().initVungleVideo(); }
bool KRADSHelper::isVungleVideoReady() { return bridge().isVungleVideoReady(); }
void KRADSHelper::vunglePlayVideo() { bridge().vunglePlayVideo(); }

void KRADSHelper::adsEventBack(const std::string& message) {
    eng::Director::instance().runOnGameThread(
        [message] { KRGameHelper::pushEvent("Event_ADSBack", KRStringValue::create(message)); });
}
