// Every bridge function of the game, recording into the platform fake instead of calling Java.
#include <string>
#include <vector>

#include "platform/KRAndroidCpp.h"
#include "tests/fakes/PlatformFake.h"

namespace {
std::string arg(int v) { return std::to_string(v); }
std::string arg(bool v) { return v ? "true" : "false"; }
std::string arg(const std::string& v) { return v; }
PlatformFake& fake() { return PlatformFake::instance(); }
}  // namespace

std::string JniPXGetVersionString() {
    fake().record("PXVersionSting", {});
    return fake().textResult("PXVersionSting");
}

void JniPXOnGameLoaded() { fake().record("PXOnGameLoaded", {}); }

void JniPXShowUserCenter() { fake().record("PXShowUserCenter", {}); }

void JniPXHideUserCenter() { fake().record("PXHideUserCenter", {}); }

bool JniPXIsGuestLoggin() {
    fake().record("PXIsGuestLoggin", {});
    return fake().boolResult("PXIsGuestLoggin");
}

bool JniPXIsAccountLoggin() {
    fake().record("PXIsAccountLoggin", {});
    return fake().boolResult("PXIsAccountLoggin");
}

void JniPXLogOut() { fake().record("PXLogout", {}); }

void JniPXShowLoginLayer() { fake().record("PXShowLoginLayer", {}); }

void JniPXHideLoginLayer() { fake().record("PXHideLoginLayer", {}); }

void JniPXShowRegisterLayer() { fake().record("PXShowRegisterLayer", {}); }

void JniPXHideRegisterLayer() { fake().record("PXHideRegisterLayer", {}); }

void JniPXShowRankList() { fake().record("PXShowRankList", {}); }

void JniPXHideRankList() { fake().record("PXHideRankList", {}); }

void JniPXShowChallengeBox() { fake().record("PXShowChallengeBox", {}); }

void JniPXHideChallengeBox() { fake().record("PXHideChallengeBox", {}); }

std::string JniPXGetMyUserDetailInfo() {
    fake().record("PXGetMyUserDetailInfo", {});
    return fake().textResult("PXGetMyUserDetailInfo");
}

void JniPXAsyncOtherUserInfo(int id, int uid) { fake().record("PXAsyncOtherUserInfo", {arg(id), arg(uid)}); }

int JniPXGetCurrentCredit() {
    fake().record("PXGetCurrentCredit", {});
    return fake().intResult("PXGetCurrentCredit");
}

void JniPXAsyncConsumeCredit(int id, int amount, const std::string& reason) {
    fake().record("PXAsyncConsumeCredit", {arg(id), arg(amount), arg(reason)});
}

void JniPXAsyncSetUserKV(int id, const std::string& key, const std::string& value) {
    fake().record("PXAsyncSetUserKV", {arg(id), arg(key), arg(value)});
}

void JniPXAsyncGetUserKV(int id, const std::string& key) { fake().record("PXAsyncGetUserKV", {arg(id), arg(key)}); }

void JniPXAsyncIsUsedFreeRevive(int id) { fake().record("PXAsyncIsUsedFreeRevive", {arg(id)}); }

void JniPXAsyncMarkFreeReviveUsed(int id) { fake().record("PXAsyncMarkFreeReviveUsed", {arg(id)}); }

void JniPXAsyncRefreshUserBrief(int id) { fake().record("PXAsyncRefreshUserBrief", {arg(id)}); }

bool JniPXIsRankingOpened() {
    fake().record("PXIsRankingOpened", {});
    return fake().boolResult("PXIsRankingOpened");
}

void JniPXAsyncRankList(int id) { fake().record("PXAsyncRankList", {arg(id)}); }

bool JniPXHasUnclaimeRankingReward() {
    fake().record("PXHasUnclaimeRankingReward", {});
    return fake().boolResult("PXHasUnclaimeRankingReward");
}

void JniPXAsyncDrawRankReward(int id) { fake().record("PXAsyncDrawRankReward", {arg(id)}); }

void JniPXAsyncGetRankingAward(int id, int rank) { fake().record("PXAsyncGetRankingAward", {arg(id), arg(rank)}); }

void JniPXAsyncGetRankingBetterAward(int id, int rank) {
    fake().record("PXAsyncGetRankingBetterAward", {arg(id), arg(rank)});
}

void JniPXAsyncTakeAwardsAndGetRankingList(int id) { fake().record("PXAsyncTakeAwardsAndGetRankingList", {arg(id)}); }

void JniPXAsyncGetChallengeRecordList(int id) { fake().record("PXAsyncGetChallengeRecordList", {arg(id)}); }

void JniPXAsyncInviteChallenge(int id, int targetUid, const std::string& manifesto, int stake) {
    fake().record("PXAsyncIntiveChallenge", {arg(id), arg(targetUid), arg(manifesto), arg(stake)});
}

void JniPXAsyncAcceptChallenge(int id, int challengeId) {
    fake().record("PXAsyncAcceptChallenge", {arg(id), arg(challengeId)});
}

void JniPXAsyncSubmitScore(int id, int score) { fake().record("PXAsyncSubmitScore", {arg(id), arg(score)}); }

int JniPXGetCurUserBattleStatus() {
    fake().record("PXGetUserBattleStatus", {});
    return fake().intResult("PXGetUserBattleStatus");
}

void JniPXAsyncGetChallengeRecord(int id, int challengeId) {
    fake().record("PXAsyncGetChallengeRecord", {arg(id), arg(challengeId)});
}

void JniPXAsyncGetRecommendedTargets(int id) { fake().record("PXAsyncGetRecommendedTargets", {arg(id)}); }

void JniPXShowLBSLayer(int page) { fake().record("PXShowLBSLayer", {arg(page)}); }

void JniPXHideLBSLayer() { fake().record("PXHideLBSLayer", {}); }

void JniPXShareToSocial(int id, const std::string& imagePath, const std::string& content, const std::string& title) {
    fake().record("PXShareToSocial", {arg(id), arg(imagePath), arg(content), arg(title)});
}

void JniPXShareToOneSocial(int id, const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d) {
    fake().record("PXShareToOneSocial", {arg(id), arg(a), arg(b), arg(c), arg(d)});
}

void JniPXSharePicture(int id, const std::string& channel, const std::string& imagePath) {
    fake().record("PXSharePicture", {arg(id), arg(channel), arg(imagePath)});
}

bool JniPXIsSocialAppInstall(const std::string& app) {
    fake().record("PXIsSocialAppInstall", {arg(app)});
    return fake().boolResult("PXIsSocialAppInstall");
}

std::string JniPXGetAppURL() {
    fake().record("PXGetAppURL", {});
    return fake().textResult("PXGetAppURL");
}

bool JniPXIsDevicePushOpened() {
    fake().record("PXIsDevicePushOpened", {});
    return fake().boolResult("PXIsDevicePushOpened");
}

void JniPXSetDevicePushOnOff(bool on) { fake().record("PXSetDevicePushOnOff", {arg(on)}); }

void JniPXCleanAllPush() { fake().record("PXCleanAllPush", {}); }

void JniPXDelayPush(const std::string& action, const std::string& body, const std::string& when) {
    fake().record("PXDelayPush", {arg(action), arg(body), arg(when)});
}

void JniPXRepeatedPush(const std::string& action, const std::string& body, int a, int b, bool flag,
                       const std::string& extra) {
    fake().record("PXRepeatedPush", {arg(action), arg(body), arg(a), arg(b), arg(flag), arg(extra)});
}

void JniPXCancelPush(const std::string& key) { fake().record("PXCancelPush", {arg(key)}); }

void JniPXAsyncGetRecommendGameList(int id, int kind) {
    fake().record("PXAsyncGetRecommendGameList", {arg(id), arg(kind)});
}

void JniPXShowRecommendGame() { fake().record("PXShowRecommendGame", {}); }

void JniPXAsyncGetAD(int id, const std::string& position) { fake().record("PXAsyncGetAD", {arg(id), arg(position)}); }

void JniPXShowAD(const std::string& position) { fake().record("PXShowAD", {arg(position)}); }

void JniPXTriggerBattleStart() { fake().record("PXTriggerBattleStart", {}); }

void JniPXTriggerScoreChange(int total, int added) { fake().record("PXTriggerScoreChange", {arg(total), arg(added)}); }

std::string JniPXGetDeviceID() {
    fake().record("PXGetDeviceID", {});
    return fake().textResult("PXGetDeviceID");
}

std::string JniPXGetLanguage() {
    fake().record("PXGetLanguage", {});
    return fake().textResult("PXGetLanguage");
}

void JniPXAsyncGetRemoteTime(int id) { fake().record("PXAsyncGetRemoteTime", {arg(id)}); }

int JniPXGetTimeZone() {
    fake().record("PXGetTimeZone", {});
    return fake().intResult("PXGetTimeZone");
}

void JniPXAsyncLoadURLImage(int id, const std::string& url) {
    fake().record("PXAsyncLoadURLImage", {arg(id), arg(url)});
}

void JniPXGotoGame(int gameid) { fake().record("PXGotoGame", {arg(gameid)}); }

std::string JniPXGetWriteFilePath() {
    fake().record("PXGetWriteFilePath", {});
    return fake().textResult("PXGetWriteFilePath");
}

void JniEvaluationGame() { fake().record("EvaluationGame", {}); }

void JnishowTipMessage(const std::string& text) { fake().record("showMsgToast", {arg(text)}); }

void JniinitAdmobBanner() { fake().record("ADSInitAdmobBanner", {}); }

void JniadmobShowBannerAD() { fake().record("ADSAdmobShowBanner", {}); }

void JniadmobHideBannerAD() { fake().record("ADSAdmobHideBanner", {}); }

void JniinitAdmobInterstitial() { fake().record("ADSInitAdmobInterstitial", {}); }

bool JniisAdmobInterstitialReady() {
    fake().record("ADSIsAdmobInterstitialReady", {});
    return fake().boolResult("ADSIsAdmobInterstitialReady");
}

void JniadmobShowInterstitial() { fake().record("ADSAdmobShowInterstitial", {}); }

void JniinitAdmobVideo() { fake().record("ADSInitAdmobVideo", {}); }

bool JniisAdmobVideoReady() {
    fake().record("ADSIsAdmobVideoReady", {});
    return fake().boolResult("ADSIsAdmobVideoReady");
}

void JniadmobPlayVideo() { fake().record("ADSAdmobPlayVideo", {}); }

void JniinitVungleVideo() { fake().record("ADSInitVungle", {}); }

bool JniisVungleVideoReady() {
    fake().record("ADSIsVunleVedioReady", {});
    return fake().boolResult("ADSIsVunleVedioReady");
}

void JnivunglePlayVideo() { fake().record("ADSVunglePlayVedio", {}); }
