// The calls into the Java activity, one per Java method, each with its exact name and JNI
// signature. With no activity, or when a method cannot be found, nothing is called and the
// result is false, 0 or the empty text; a request then reports that it was not made.
#include "platform/KRAndroidCpp.h"
#include "platform/jni/KRJavaCall.h"

using KRJavaCall::callBool;
using KRJavaCall::callInt;
using KRJavaCall::callRequest;
using KRJavaCall::callString;
using KRJavaCall::callVoid;

std::string JniPXGetVersionString() { return callString("PXVersionSting", "()Ljava/lang/String;"); }
void JniPXOnGameLoaded() { callVoid("PXOnGameLoaded", "()V"); }
void JniPXShowUserCenter() { callVoid("PXShowUserCenter", "()V"); }
void JniPXHideUserCenter() { callVoid("PXHideUserCenter", "()V"); }
bool JniPXIsGuestLoggin() { return callBool("PXIsGuestLoggin", "()Z"); }
bool JniPXIsAccountLoggin() { return callBool("PXIsAccountLoggin", "()Z"); }
void JniPXLogOut() { callVoid("PXLogout", "()V"); }
void JniPXShowLoginLayer() { callVoid("PXShowLoginLayer", "()V"); }
void JniPXHideLoginLayer() { callVoid("PXHideLoginLayer", "()V"); }
void JniPXShowRegisterLayer() { callVoid("PXShowRegisterLayer", "()V"); }
void JniPXHideRegisterLayer() { callVoid("PXHideRegisterLayer", "()V"); }
void JniPXShowRankList() { callVoid("PXShowRankList", "()V"); }
void JniPXHideRankList() { callVoid("PXHideRankList", "()V"); }
void JniPXShowChallengeBox() { callVoid("PXShowChallengeBox", "()V"); }
void JniPXHideChallengeBox() { callVoid("PXHideChallengeBox", "()V"); }
std::string JniPXGetMyUserDetailInfo() { return callString("PXGetMyUserDetailInfo", "()Ljava/lang/String;"); }
bool JniPXAsyncOtherUserInfo(int id, int uid) { return callRequest("PXAsyncOtherUserInfo", "(II)V", id, uid); }
int JniPXGetCurrentCredit() { return callInt("PXGetCurrentCredit", "()I"); }
bool JniPXAsyncConsumeCredit(int id, int amount, const std::string& reason) {
    return callRequest("PXAsyncConsumeCredit", "(IILjava/lang/String;)V", id, amount, reason);
}
bool JniPXAsyncSetUserKV(int id, const std::string& key, const std::string& value) {
    return callRequest("PXAsyncSetUserKV", "(ILjava/lang/String;Ljava/lang/String;)V", id, key, value);
}
bool JniPXAsyncGetUserKV(int id, const std::string& key) {
    return callRequest("PXAsyncGetUserKV", "(ILjava/lang/String;)V", id, key);
}
bool JniPXAsyncIsUsedFreeRevive(int id) { return callRequest("PXAsyncIsUsedFreeRevive", "(I)V", id); }
bool JniPXAsyncMarkFreeReviveUsed(int id) { return callRequest("PXAsyncMarkFreeReviveUsed", "(I)V", id); }
bool JniPXAsyncRefreshUserBrief(int id) { return callRequest("PXAsyncRefreshUserBrief", "(I)V", id); }
bool JniPXIsRankingOpened() { return callBool("PXIsRankingOpened", "()Z"); }
bool JniPXAsyncRankList(int id) { return callRequest("PXAsyncRankList", "(I)V", id); }
bool JniPXHasUnclaimeRankingReward() { return callBool("PXHasUnclaimeRankingReward", "()Z"); }
bool JniPXAsyncDrawRankReward(int id) { return callRequest("PXAsyncDrawRankReward", "(I)V", id); }
bool JniPXAsyncGetRankingAward(int id, int rank) { return callRequest("PXAsyncGetRankingAward", "(II)V", id, rank); }
bool JniPXAsyncGetRankingBetterAward(int id, int rank) { return callRequest("PXAsyncGetRankingBetterAward", "(II)V", id, rank); }
bool JniPXAsyncTakeAwardsAndGetRankingList(int id) { return callRequest("PXAsyncTakeAwardsAndGetRankingList", "(I)V", id); }
bool JniPXAsyncGetChallengeRecordList(int id) { return callRequest("PXAsyncGetChallengeRecordList", "(I)V", id); }
bool JniPXAsyncInviteChallenge(int id, int targetUid, const std::string& manifesto, int stake) {
    return callRequest("PXAsyncIntiveChallenge", "(IILjava/lang/String;I)V", id, targetUid, manifesto, stake);
}
bool JniPXAsyncAcceptChallenge(int id, int challengeId) {
    return callRequest("PXAsyncAcceptChallenge", "(II)V", id, challengeId);
}
bool JniPXAsyncSubmitScore(int id, int score) { return callRequest("PXAsyncSubmitScore", "(II)V", id, score); }
int JniPXGetCurUserBattleStatus() { return callInt("PXGetUserBattleStatus", "()I"); }
bool JniPXAsyncGetChallengeRecord(int id, int challengeId) {
    return callRequest("PXAsyncGetChallengeRecord", "(II)V", id, challengeId);
}
bool JniPXAsyncGetRecommendedTargets(int id) { return callRequest("PXAsyncGetRecommendedTargets", "(I)V", id); }
void JniPXShowLBSLayer(int page) { callVoid("PXShowLBSLayer", "(I)V", page); }
void JniPXHideLBSLayer() { callVoid("PXHideLBSLayer", "()V"); }
bool JniPXShareToSocial(int id, const std::string& imagePath, const std::string& content, const std::string& title) {
    return callRequest("PXShareToSocial", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", id, imagePath, content,
             title);
}
bool JniPXShareToOneSocial(int id, const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d) {
    return callRequest("PXShareToOneSocial", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", id,
             a, b, c, d);
}
bool JniPXSharePicture(int id, const std::string& channel, const std::string& imagePath) {
    return callRequest("PXSharePicture", "(ILjava/lang/String;Ljava/lang/String;)V", id, channel, imagePath);
}
bool JniPXIsSocialAppInstall(const std::string& app) {
    return callBool("PXIsSocialAppInstall", "(Ljava/lang/String;)Z", app);
}
std::string JniPXGetAppURL() { return callString("PXGetAppURL", "()Ljava/lang/String;"); }
bool JniPXIsDevicePushOpened() { return callBool("PXIsDevicePushOpened", "()Z"); }
void JniPXSetDevicePushOnOff(bool on) { callVoid("PXSetDevicePushOnOff", "(Z)V", on); }
void JniPXCleanAllPush() { callVoid("PXCleanAllPush", "()V"); }
void JniPXDelayPush(const std::string& action, const std::string& body, const std::string& when) {
    callVoid("PXDelayPush", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", action, body, when);
}
void JniPXRepeatedPush(const std::string& action, const std::string& body, int a, int b, bool flag,
                       const std::string& extra) {
    callVoid("PXRepeatedPush", "(Ljava/lang/String;Ljava/lang/String;IIZLjava/lang/String;)V", action, body, a, b, flag,
             extra);
}
void JniPXCancelPush(const std::string& key) { callVoid("PXCancelPush", "(Ljava/lang/String;)V", key); }
bool JniPXAsyncGetRecommendGameList(int id, int kind) { return callRequest("PXAsyncGetRecommendGameList", "(II)V", id, kind); }
void JniPXShowRecommendGame() { callVoid("PXShowRecommendGame", "()V"); }
bool JniPXAsyncGetAD(int id, const std::string& position) {
    return callRequest("PXAsyncGetAD", "(ILjava/lang/String;)V", id, position);
}
void JniPXShowAD(const std::string& position) { callVoid("PXShowAD", "(Ljava/lang/String;)V", position); }
void JniPXTriggerBattleStart() { callVoid("PXTriggerBattleStart", "()V"); }
void JniPXTriggerScoreChange(int total, int added) { callVoid("PXTriggerScoreChange", "(II)V", total, added); }
std::string JniPXGetDeviceID() { return callString("PXGetDeviceID", "()Ljava/lang/String;"); }
std::string JniPXGetLanguage() { return callString("PXGetLanguage", "()Ljava/lang/String;"); }
bool JniPXAsyncGetRemoteTime(int id) { return callRequest("PXAsyncGetRemoteTime", "(I)V", id); }
int JniPXGetTimeZone() { return callInt("PXGetTimeZone", "()I"); }
bool JniPXAsyncLoadURLImage(int id, const std::string& url) {
    return callRequest("PXAsyncLoadURLImage", "(ILjava/lang/String;)V", id, url);
}
void JniPXGotoGame(int gameid) { callVoid("PXGotoGame", "(I)V", gameid); }
std::string JniPXGetWriteFilePath() { return callString("PXGetWriteFilePath", "()Ljava/lang/String;"); }
void JniEvaluationGame() { callVoid("EvaluationGame", "()V"); }
void JnishowTipMessage(const std::string& text) { callVoid("showMsgToast", "(Ljava/lang/String;)V", text); }
void JniinitAdmobBanner() { callVoid("ADSInitAdmobBanner", "()V"); }
void JniadmobShowBannerAD() { callVoid("ADSAdmobShowBanner", "()V"); }
void JniadmobHideBannerAD() { callVoid("ADSAdmobHideBanner", "()V"); }
void JniinitAdmobInterstitial() { callVoid("ADSInitAdmobInterstitial", "()V"); }
bool JniisAdmobInterstitialReady() { return callBool("ADSIsAdmobInterstitialReady", "()Z"); }
void JniadmobShowInterstitial() { callVoid("ADSAdmobShowInterstitial", "()V"); }
void JniinitAdmobVideo() { callVoid("ADSInitAdmobVideo", "()V"); }
bool JniisAdmobVideoReady() { return callBool("ADSIsAdmobVideoReady", "()Z"); }
void JniadmobPlayVideo() { callVoid("ADSAdmobPlayVideo", "()V"); }
void JniinitVungleVideo() { callVoid("ADSInitVungle", "()V"); }
bool JniisVungleVideoReady() { return callBool("ADSIsVunleVedioReady", "()Z"); }
void JnivunglePlayVideo() { callVoid("ADSVunglePlayVedio", "()V"); }
