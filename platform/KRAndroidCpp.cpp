// Forwarding: calls into Java go to the Jni… functions; answers and notices to the facade,
// ad messages to the handler the ad helper set.
#include "platform/KRAndroidCpp.h"

#include "engine/base/Log.h"
#include "platform/KRIosAndroid.h"

KRAndroidCpp* KRAndroidCpp::toIns() {
    static KRAndroidCpp instance;
    return &instance;
}

std::string KRAndroidCpp::PXGetVersionString() { return JniPXGetVersionString(); }
void KRAndroidCpp::PXOnGameLoaded() { JniPXOnGameLoaded(); }
void KRAndroidCpp::PXShowUserCenter() { JniPXShowUserCenter(); }
void KRAndroidCpp::PXHideUserCenter() { JniPXHideUserCenter(); }
bool KRAndroidCpp::PXIsGuestLoggin() { return JniPXIsGuestLoggin(); }
bool KRAndroidCpp::PXIsAccountLoggin() { return JniPXIsAccountLoggin(); }
void KRAndroidCpp::PXLogOut() { JniPXLogOut(); }
void KRAndroidCpp::PXShowLoginLayer() { JniPXShowLoginLayer(); }
void KRAndroidCpp::PXHideLoginLayer() { JniPXHideLoginLayer(); }
void KRAndroidCpp::PXShowRegisterLayer() { JniPXShowRegisterLayer(); }
void KRAndroidCpp::PXHideRegisterLayer() { JniPXHideRegisterLayer(); }
void KRAndroidCpp::PXShowRankList() { JniPXShowRankList(); }
void KRAndroidCpp::PXHideRankList() { JniPXHideRankList(); }
void KRAndroidCpp::PXShowChallengeBox() { JniPXShowChallengeBox(); }
void KRAndroidCpp::PXHideChallengeBox() { JniPXHideChallengeBox(); }
std::string KRAndroidCpp::PXGetMyUserDetailInfo() { return JniPXGetMyUserDetailInfo(); }
bool KRAndroidCpp::PXAsyncOtherUserInfo(int id, int uid) { return JniPXAsyncOtherUserInfo(id, uid); }
int KRAndroidCpp::PXGetCurrentCredit() { return JniPXGetCurrentCredit(); }
bool KRAndroidCpp::PXAsyncConsumeCredit(int id, int amount, const std::string& reason) {
    return JniPXAsyncConsumeCredit(id, amount, reason);
}
bool KRAndroidCpp::PXAsyncSetUserKV(int id, const std::string& key, const std::string& value) {
    return JniPXAsyncSetUserKV(id, key, value);
}
bool KRAndroidCpp::PXAsyncGetUserKV(int id, const std::string& key) { return JniPXAsyncGetUserKV(id, key); }
bool KRAndroidCpp::PXAsyncIsUsedFreeRevive(int id) { return JniPXAsyncIsUsedFreeRevive(id); }
bool KRAndroidCpp::PXAsyncMarkFreeReviveUsed(int id) { return JniPXAsyncMarkFreeReviveUsed(id); }
bool KRAndroidCpp::PXAsyncRefreshUserBrief(int id) { return JniPXAsyncRefreshUserBrief(id); }
bool KRAndroidCpp::PXIsRankingOpened() { return JniPXIsRankingOpened(); }
bool KRAndroidCpp::PXAsyncRankList(int id) { return JniPXAsyncRankList(id); }
bool KRAndroidCpp::PXHasUnclaimeRankingReward() { return JniPXHasUnclaimeRankingReward(); }
bool KRAndroidCpp::PXAsyncDrawRankReward(int id) { return JniPXAsyncDrawRankReward(id); }
bool KRAndroidCpp::PXAsyncGetRankingAward(int id, int rank) { return JniPXAsyncGetRankingAward(id, rank); }
bool KRAndroidCpp::PXAsyncGetRankingBetterAward(int id, int rank) { return JniPXAsyncGetRankingBetterAward(id, rank); }
bool KRAndroidCpp::PXAsyncTakeAwardsAndGetRankingList(int id) { return JniPXAsyncTakeAwardsAndGetRankingList(id); }
bool KRAndroidCpp::PXAsyncGetChallengeRecordList(int id) { return JniPXAsyncGetChallengeRecordList(id); }
bool KRAndroidCpp::PXAsyncInviteChallenge(int id, int targetUid, const std::string& manifesto, int stake) {
    return JniPXAsyncInviteChallenge(id, targetUid, manifesto, stake);
}
bool KRAndroidCpp::PXAsyncAcceptChallenge(int id, int challengeId) { return JniPXAsyncAcceptChallenge(id, challengeId); }
bool KRAndroidCpp::PXAsyncSubmitScore(int id, int score) { return JniPXAsyncSubmitScore(id, score); }
int KRAndroidCpp::PXGetCurUserBattleStatus() { return JniPXGetCurUserBattleStatus(); }
bool KRAndroidCpp::PXAsyncGetChallengeRecord(int id, int challengeId) { return JniPXAsyncGetChallengeRecord(id, challengeId); }
bool KRAndroidCpp::PXAsyncGetRecommendedTargets(int id) { return JniPXAsyncGetRecommendedTargets(id); }
void KRAndroidCpp::PXShowLBSLayer(int page) { JniPXShowLBSLayer(page); }
void KRAndroidCpp::PXHideLBSLayer() { JniPXHideLBSLayer(); }
bool KRAndroidCpp::PXShareToSocial(int id, const std::string& imagePath, const std::string& content,
                                   const std::string& title) {
    return JniPXShareToSocial(id, imagePath, content, title);
}
bool KRAndroidCpp::PXShareToOneSocial(int id, const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& d) {
    return JniPXShareToOneSocial(id, a, b, c, d);
}
bool KRAndroidCpp::PXSharePicture(int id, const std::string& channel, const std::string& imagePath) {
    return JniPXSharePicture(id, channel, imagePath);
}
bool KRAndroidCpp::PXIsSocialAppInstall(const std::string& app) { return JniPXIsSocialAppInstall(app); }
std::string KRAndroidCpp::PXGetAppURL() { return JniPXGetAppURL(); }
bool KRAndroidCpp::PXIsDevicePushOpened() { return JniPXIsDevicePushOpened(); }
void KRAndroidCpp::PXSetDevicePushOnOff(bool on) { JniPXSetDevicePushOnOff(on); }
void KRAndroidCpp::PXCleanAllPush() { JniPXCleanAllPush(); }
void KRAndroidCpp::PXDelayPush(const std::string& action, const std::string& body, const std::string& when) {
    JniPXDelayPush(action, body, when);
}
void KRAndroidCpp::PXRepeatedPush(const std::string& action, const std::string& body, int a, int b, bool flag,
                                  const std::string& extra) {
    JniPXRepeatedPush(action, body, a, b, flag, extra);
}
void KRAndroidCpp::PXCancelPush(const std::string& key) { JniPXCancelPush(key); }
bool KRAndroidCpp::PXAsyncGetRecommendGameList(int id, int kind) { return JniPXAsyncGetRecommendGameList(id, kind); }
void KRAndroidCpp::PXShowRecommendGame() { JniPXShowRecommendGame(); }
bool KRAndroidCpp::PXAsyncGetAD(int id, const std::string& position) { return JniPXAsyncGetAD(id, position); }
void KRAndroidCpp::PXShowAD(const std::string& position) { JniPXShowAD(position); }
void KRAndroidCpp::PXTriggerBattleStart() { JniPXTriggerBattleStart(); }
void KRAndroidCpp::PXTriggerScoreChange(int total, int added) { JniPXTriggerScoreChange(total, added); }
std::string KRAndroidCpp::PXGetDeviceID() { return JniPXGetDeviceID(); }
std::string KRAndroidCpp::PXGetLanguage() { return JniPXGetLanguage(); }
bool KRAndroidCpp::PXAsyncGetRemoteTime(int id) { return JniPXAsyncGetRemoteTime(id); }
int KRAndroidCpp::PXGetTimeZone() { return JniPXGetTimeZone(); }
bool KRAndroidCpp::PXAsyncLoadURLImage(int id, const std::string& url) { return JniPXAsyncLoadURLImage(id, url); }
void KRAndroidCpp::PXGotoGame(int gameid) { JniPXGotoGame(gameid); }
std::string KRAndroidCpp::PXGetWriteFilePath() { return JniPXGetWriteFilePath(); }
void KRAndroidCpp::EvaluationGame() { JniEvaluationGame(); }
void KRAndroidCpp::showTipMessage(const std::string& text) { JnishowTipMessage(text); }
void KRAndroidCpp::initAdmobBanner() { JniinitAdmobBanner(); }
void KRAndroidCpp::admobShowBannerAD() { JniadmobShowBannerAD(); }
void KRAndroidCpp::admobHideBannerAD() { JniadmobHideBannerAD(); }
void KRAndroidCpp::initAdmobInterstitial() { JniinitAdmobInterstitial(); }
bool KRAndroidCpp::isAdmobInterstitialReady() { return JniisAdmobInterstitialReady(); }
void KRAndroidCpp::admobShowInterstitial() { JniadmobShowInterstitial(); }
void KRAndroidCpp::initAdmobVideo() { JniinitAdmobVideo(); }
bool KRAndroidCpp::isAdmobVideoReady() { return JniisAdmobVideoReady(); }
void KRAndroidCpp::admobPlayVideo() { JniadmobPlayVideo(); }
void KRAndroidCpp::initVungleVideo() { JniinitVungleVideo(); }
bool KRAndroidCpp::isVungleVideoReady() { return JniisVungleVideoReady(); }
void KRAndroidCpp::vunglePlayVideo() { JnivunglePlayVideo(); }
void KRAndroidCpp::PXAsyncOtherUserInfoCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncOtherUserInfoCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncConsumeCreditCallback(int id, bool ok, const std::string& text) {
    KRIosAndroid::GetInstance()->PXAsyncConsumeCreditCallback(id, ok, text);
}
void KRAndroidCpp::PXAsyncSetUserKVCallback(int id, bool ok, const std::string& text) {
    KRIosAndroid::GetInstance()->PXAsyncSetUserKVCallback(id, ok, text);
}
void KRAndroidCpp::PXAsyncGetUserKVCallback(int id, bool ok, const std::string& text) {
    KRIosAndroid::GetInstance()->PXAsyncGetUserKVCallback(id, ok, text);
}
void KRAndroidCpp::PXAsyncIsUsedFreeReviveCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncIsUsedFreeReviveCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncMarkFreeReviveUsedCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncMarkFreeReviveUsedCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncRefreshUserBriefCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncRefreshUserBriefCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncRankListCallback(int id, bool ok, bool flag, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncRankListCallback(id, ok, flag, json);
}
void KRAndroidCpp::PXAsyncDrawRankRewardCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncDrawRankRewardCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncGetRankingAwardCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncGetRankingAwardCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncGetRankingBetterAwardCallback(int id, bool ok, bool flag, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncGetRankingBetterAwardCallback(id, ok, flag, json);
}
void KRAndroidCpp::PXAsyncTakeAwardsAndGetRankingListCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncTakeAwardsAndGetRankingListCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncGetChallengeRecordListCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncGetChallengeRecordListCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncInviteChallengeCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncInviteChallengeCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncAcceptChallengeCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncAcceptChallengeCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncSubmitScoreCallback(int id, bool ok, const std::string& json, int extra) {
    KRIosAndroid::GetInstance()->PXAsyncSubmitScoreCallback(id, ok, json, extra);
}
void KRAndroidCpp::PXAsyncGetChallengeRecordCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncGetChallengeRecordCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncGetRecommendedTargetsCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncGetRecommendedTargetsCallback(id, ok, json);
}
void KRAndroidCpp::PXShareToSocialCallback(int id, bool ok) {
    KRIosAndroid::GetInstance()->PXShareToSocialCallback(id, ok);
}
void KRAndroidCpp::PXShareToOneSocialCallback(int id, bool ok) {
    KRIosAndroid::GetInstance()->PXShareToOneSocialCallback(id, ok);
}
void KRAndroidCpp::PXSharePictureCallback(int id, bool ok) {
    KRIosAndroid::GetInstance()->PXSharePictureCallback(id, ok);
}
void KRAndroidCpp::PXAsyncGetRecommendGameListCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncGetRecommendGameListCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncGetADCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncGetADCallback(id, ok, json);
}
void KRAndroidCpp::PXAsyncLoadURLImageCallback(int id, bool ok, const std::string& localPath, const std::string& url) {
    KRIosAndroid::GetInstance()->PXAsyncLoadURLImageCallback(id, ok, localPath, url);
}
void KRAndroidCpp::PXAsyncGetRemoteTimeCallback(int id, bool ok, const std::string& json) {
    KRIosAndroid::GetInstance()->PXAsyncGetRemoteTimeCallback(id, ok, json);
}
void KRAndroidCpp::PXEventCloseUserCenter() { KRIosAndroid::GetInstance()->PXEventCloseUserCenter(); }
void KRAndroidCpp::PXEventLoginStateChanged(int state) { KRIosAndroid::GetInstance()->PXEventLoginStateChanged(state); }
void KRAndroidCpp::PXEventCreditChanged(int credit) { KRIosAndroid::GetInstance()->PXEventCreditChanged(credit); }
void KRAndroidCpp::PXEventCloseLBSByChallenge(int value) {
    KRIosAndroid::GetInstance()->PXEventCloseLBSByChallenge(value);
}
void KRAndroidCpp::PXEventShakeFindUser(const std::string& text) {
    KRIosAndroid::GetInstance()->PXEventShakeFindUser(text);
}
void KRAndroidCpp::PXEventDefaultPageAcceptedChallenge(const std::string& json) {
    KRIosAndroid::GetInstance()->PXEventDefaultPageAcceptedChallenge(json);
}
void KRAndroidCpp::PXEventDefaultPageInvitedChallenge(const std::string& json) {
    KRIosAndroid::GetInstance()->PXEventDefaultPageInvitedChallenge(json);
}
void KRAndroidCpp::PXEventReceivePush(const std::string& type, const std::string& value) {
    KRIosAndroid::GetInstance()->PXEventReceivePush(type, value);
}
void KRAndroidCpp::PXEventAcceptMission() { KRIosAndroid::GetInstance()->PXEventAcceptMission(); }
void KRAndroidCpp::setAdsMessageHandler(AdsMessageHandler handler) { adsMessageHandler_ = handler; }
void KRAndroidCpp::adsEventBack(const std::string& message) {
    if (AdsMessageHandler handler = adsMessageHandler_.load()) handler(message);
    else eng::log("KRAndroidCpp: ad message %s before the ad helper, dropped", message.c_str());
}
