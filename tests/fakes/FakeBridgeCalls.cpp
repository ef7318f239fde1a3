// Every bridge function of the game, recording into the platform fake instead of calling Java.
#include <string>
#include <vector>

#include "platform/KRAndroidCpp.h"
#include "tests/fakes/PlatformFake.h"

namespace {
// Turns an argument into the text kept in the record; a negative number keeps its sign, so -5
// becomes "-5".
std::string arg(int v) { return std::to_string(v); }
// Needed beside the int overload: without it a bool would be promoted to int and recorded as "1"
// or "0". A string literal would also land here, since pointer to bool ranks above a conversion to
// std::string, so pass std::string objects.
std::string arg(bool v) { return v ? "true" : "false"; }
// Returns the text unchanged, so an argument list can wrap strings and numbers alike.
std::string arg(const std::string& v) { return v; }
// Each call's whole expression (its arguments' texts included) runs inside the fake's call scope.
PlatformFake::BridgeCall fake() { return {}; }
}  // namespace

// The pattern for calls that answer at once: record the call, then fetch the result under the same
// key. The key is the exact string below, not the C++ function name, and a test has to use that
// spelling both to find the call and to supply its answer.
std::string JniPXGetVersionString() {
    fake()->record("PXVersionSting", {});
    return fake()->textResult("PXVersionSting");
}

// The pattern for calls without an answer: one record with an empty argument list, and nothing is
// read back.
void JniPXOnGameLoaded() { fake()->record("PXOnGameLoaded", {}); }

void JniPXShowUserCenter() { fake()->record("PXShowUserCenter", {}); }

void JniPXHideUserCenter() { fake()->record("PXHideUserCenter", {}); }

// Each fake() here is a temporary that lasts to the end of its own statement, so the record and
// the lookup run in two separate call scopes, one after the other.
bool JniPXIsGuestLoggin() {
    fake()->record("PXIsGuestLoggin", {});
    return fake()->boolResult("PXIsGuestLoggin");
}

bool JniPXIsAccountLoggin() {
    fake()->record("PXIsAccountLoggin", {});
    return fake()->boolResult("PXIsAccountLoggin");
}

// The key's capitals differ from the function name's: "PXLogout".
void JniPXLogOut() { fake()->record("PXLogout", {}); }

void JniPXShowLoginLayer() { fake()->record("PXShowLoginLayer", {}); }

void JniPXHideLoginLayer() { fake()->record("PXHideLoginLayer", {}); }

void JniPXShowRegisterLayer() { fake()->record("PXShowRegisterLayer", {}); }

void JniPXHideRegisterLayer() { fake()->record("PXHideRegisterLayer", {}); }

void JniPXShowRankList() { fake()->record("PXShowRankList", {}); }

void JniPXHideRankList() { fake()->record("PXHideRankList", {}); }

void JniPXShowChallengeBox() { fake()->record("PXShowChallengeBox", {}); }

void JniPXHideChallengeBox() { fake()->record("PXHideChallengeBox", {}); }

// Hands back the text exactly as the fake supplies it, with no parsing or check of its contents
// here.
std::string JniPXGetMyUserDetailInfo() {
    fake()->record("PXGetMyUserDetailInfo", {});
    return fake()->textResult("PXGetMyUserDetailInfo");
}

// The pattern for asynchronous calls: a single request carries the name and the arguments, with
// the caller's id first, and its bool is returned directly.
bool JniPXAsyncOtherUserInfo(int id, int uid) { return fake()->request("PXAsyncOtherUserInfo", {arg(id), arg(uid)}); }

// The same record-then-answer pair as the text and bool calls, but the answer is read with
// intResult.
int JniPXGetCurrentCredit() {
    fake()->record("PXGetCurrentCredit", {});
    return fake()->intResult("PXGetCurrentCredit");
}

// For id 7, amount 30 and reason "revive" the argument list is {"7", "30", "revive"}.
bool JniPXAsyncConsumeCredit(int id, int amount, const std::string& reason) {
    return fake()->request("PXAsyncConsumeCredit", {arg(id), arg(amount), arg(reason)});
}

// Key goes before value; both are plain text in the list, so only their position tells them apart.
bool JniPXAsyncSetUserKV(int id, const std::string& key, const std::string& value) {
    return fake()->request("PXAsyncSetUserKV", {arg(id), arg(key), arg(value)});
}

bool JniPXAsyncGetUserKV(int id, const std::string& key) { return fake()->request("PXAsyncGetUserKV", {arg(id), arg(key)}); }

// This and the marking call below share no state here: marking a revive as used does not by itself
// change what this request returns.
bool JniPXAsyncIsUsedFreeRevive(int id) { return fake()->request("PXAsyncIsUsedFreeRevive", {arg(id)}); }

bool JniPXAsyncMarkFreeReviveUsed(int id) { return fake()->request("PXAsyncMarkFreeReviveUsed", {arg(id)}); }

bool JniPXAsyncRefreshUserBrief(int id) { return fake()->request("PXAsyncRefreshUserBrief", {arg(id)}); }

// Answers immediately, so it takes no id, unlike the asynchronous ranking calls around it.
bool JniPXIsRankingOpened() {
    fake()->record("PXIsRankingOpened", {});
    return fake()->boolResult("PXIsRankingOpened");
}

bool JniPXAsyncRankList(int id) { return fake()->request("PXAsyncRankList", {arg(id)}); }

// The key matches the function name after its Jni prefix, letter for letter, including "Unclaime".
bool JniPXHasUnclaimeRankingReward() {
    fake()->record("PXHasUnclaimeRankingReward", {});
    return fake()->boolResult("PXHasUnclaimeRankingReward");
}

bool JniPXAsyncDrawRankReward(int id) { return fake()->request("PXAsyncDrawRankReward", {arg(id)}); }

bool JniPXAsyncGetRankingAward(int id, int rank) { return fake()->request("PXAsyncGetRankingAward", {arg(id), arg(rank)}); }

// Takes the same arguments as the call above, so the recorded name is all that separates the two.
bool JniPXAsyncGetRankingBetterAward(int id, int rank) {
    return fake()->request("PXAsyncGetRankingBetterAward", {arg(id), arg(rank)});
}

bool JniPXAsyncTakeAwardsAndGetRankingList(int id) { return fake()->request("PXAsyncTakeAwardsAndGetRankingList", {arg(id)}); }

bool JniPXAsyncGetChallengeRecordList(int id) { return fake()->request("PXAsyncGetChallengeRecordList", {arg(id)}); }

// The recorded key is "PXAsyncIntiveChallenge", which is spelled differently from the function.
// The stake comes last, after the manifesto text.
bool JniPXAsyncInviteChallenge(int id, int targetUid, const std::string& manifesto, int stake) {
    return fake()->request("PXAsyncIntiveChallenge", {arg(id), arg(targetUid), arg(manifesto), arg(stake)});
}

bool JniPXAsyncAcceptChallenge(int id, int challengeId) {
    return fake()->request("PXAsyncAcceptChallenge", {arg(id), arg(challengeId)});
}

// Both values are ints, so a swap would compile; the order to expect is id, then score.
bool JniPXAsyncSubmitScore(int id, int score) { return fake()->request("PXAsyncSubmitScore", {arg(id), arg(score)}); }

// The key leaves out "Cur": results have to be set under "PXGetUserBattleStatus".
int JniPXGetCurUserBattleStatus() {
    fake()->record("PXGetUserBattleStatus", {});
    return fake()->intResult("PXGetUserBattleStatus");
}

bool JniPXAsyncGetChallengeRecord(int id, int challengeId) {
    return fake()->request("PXAsyncGetChallengeRecord", {arg(id), arg(challengeId)});
}

bool JniPXAsyncGetRecommendedTargets(int id) { return fake()->request("PXAsyncGetRecommendedTargets", {arg(id)}); }

// Recorded without an answer, but with the page number as its one argument.
void JniPXShowLBSLayer(int page) { fake()->record("PXShowLBSLayer", {arg(page)}); }

void JniPXHideLBSLayer() { fake()->record("PXHideLBSLayer", {}); }

// After the id come image path, content and title. All three are strings, so a caller that swaps
// them is caught only by comparing positions.
bool JniPXShareToSocial(int id, const std::string& imagePath, const std::string& content, const std::string& title) {
    return fake()->request("PXShareToSocial", {arg(id), arg(imagePath), arg(content), arg(title)});
}

bool JniPXShareToOneSocial(int id, const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d) {
    // The four strings are passed on in parameter order, making five entries with the id.
    return fake()->request("PXShareToOneSocial", {arg(id), arg(a), arg(b), arg(c), arg(d)});
}

// The channel comes before the image path here, while JniPXShareToSocial has the path directly
// after the id.
bool JniPXSharePicture(int id, const std::string& channel, const std::string& imagePath) {
    return fake()->request("PXSharePicture", {arg(id), arg(channel), arg(imagePath)});
}

// The app name goes into the record only; the answer is looked up by the call's name alone, with
// no app passed to boolResult.
bool JniPXIsSocialAppInstall(const std::string& app) {
    fake()->record("PXIsSocialAppInstall", {arg(app)});
    return fake()->boolResult("PXIsSocialAppInstall");
}

std::string JniPXGetAppURL() {
    fake()->record("PXGetAppURL", {});
    return fake()->textResult("PXGetAppURL");
}

bool JniPXIsDevicePushOpened() {
    fake()->record("PXIsDevicePushOpened", {});
    return fake()->boolResult("PXIsDevicePushOpened");
}

// Uses the bool overload, so switching on is recorded as "true" and off as "false".
void JniPXSetDevicePushOnOff(bool on) { fake()->record("PXSetDevicePushOnOff", {arg(on)}); }

void JniPXCleanAllPush() { fake()->record("PXCleanAllPush", {}); }

// The time is already text when it arrives and is recorded as given, without being parsed.
void JniPXDelayPush(const std::string& action, const std::string& body, const std::string& when) {
    fake()->record("PXDelayPush", {arg(action), arg(body), arg(when)});
}

// Mixes all three overloads: with a = 3, b = 60 and flag = true, the middle entries are "3", "60"
// and "true", between the two leading texts and the extra one.
void JniPXRepeatedPush(const std::string& action, const std::string& body, int a, int b, bool flag,
                       const std::string& extra) {
    fake()->record("PXRepeatedPush", {arg(action), arg(body), arg(a), arg(b), arg(flag), arg(extra)});
}

void JniPXCancelPush(const std::string& key) { fake()->record("PXCancelPush", {arg(key)}); }

// The id is followed by the kind, both as decimal text.
bool JniPXAsyncGetRecommendGameList(int id, int kind) {
    return fake()->request("PXAsyncGetRecommendGameList", {arg(id), arg(kind)});
}

void JniPXShowRecommendGame() { fake()->record("PXShowRecommendGame", {}); }

// Asks through request and returns its bool, whereas JniPXShowAD below only records the position.
bool JniPXAsyncGetAD(int id, const std::string& position) { return fake()->request("PXAsyncGetAD", {arg(id), arg(position)}); }

void JniPXShowAD(const std::string& position) { fake()->record("PXShowAD", {arg(position)}); }

void JniPXTriggerBattleStart() { fake()->record("PXTriggerBattleStart", {}); }

// The total comes before the increase: a gain of 20 that brings the score to 120 is recorded as
// {"120", "20"}.
void JniPXTriggerScoreChange(int total, int added) { fake()->record("PXTriggerScoreChange", {arg(total), arg(added)}); }

std::string JniPXGetDeviceID() {
    fake()->record("PXGetDeviceID", {});
    return fake()->textResult("PXGetDeviceID");
}

std::string JniPXGetLanguage() {
    fake()->record("PXGetLanguage", {});
    return fake()->textResult("PXGetLanguage");
}

bool JniPXAsyncGetRemoteTime(int id) { return fake()->request("PXAsyncGetRemoteTime", {arg(id)}); }

// The number is passed through as the fake gives it, with no unit or range applied here.
int JniPXGetTimeZone() {
    fake()->record("PXGetTimeZone", {});
    return fake()->intResult("PXGetTimeZone");
}

// Nothing is downloaded here; the address is only handed to the fake as text.
bool JniPXAsyncLoadURLImage(int id, const std::string& url) {
    return fake()->request("PXAsyncLoadURLImage", {arg(id), arg(url)});
}

void JniPXGotoGame(int gameid) { fake()->record("PXGotoGame", {arg(gameid)}); }

// The path is whatever text the fake holds for this key; no folder is created or checked here.
std::string JniPXGetWriteFilePath() {
    fake()->record("PXGetWriteFilePath", {});
    return fake()->textResult("PXGetWriteFilePath");
}

// The key has no "PX" prefix, unlike the calls above.
void JniEvaluationGame() { fake()->record("EvaluationGame", {}); }

// Recorded as "showMsgToast", a name that shares little with the function's own.
void JnishowTipMessage(const std::string& text) { fake()->record("showMsgToast", {arg(text)}); }

// From here on the keys start with "ADS", and these calls take no arguments.
void JniinitAdmobBanner() { fake()->record("ADSInitAdmobBanner", {}); }

void JniadmobShowBannerAD() { fake()->record("ADSAdmobShowBanner", {}); }

void JniadmobHideBannerAD() { fake()->record("ADSAdmobHideBanner", {}); }

void JniinitAdmobInterstitial() { fake()->record("ADSInitAdmobInterstitial", {}); }

// The readiness answer is independent of the init and show calls: recording those does not alter
// it here, so a test sets it explicitly.
bool JniisAdmobInterstitialReady() {
    fake()->record("ADSIsAdmobInterstitialReady", {});
    return fake()->boolResult("ADSIsAdmobInterstitialReady");
}

void JniadmobShowInterstitial() { fake()->record("ADSAdmobShowInterstitial", {}); }

void JniinitAdmobVideo() { fake()->record("ADSInitAdmobVideo", {}); }

// Has its own key, so video readiness can be set apart from interstitial readiness.
bool JniisAdmobVideoReady() {
    fake()->record("ADSIsAdmobVideoReady", {});
    return fake()->boolResult("ADSIsAdmobVideoReady");
}

void JniadmobPlayVideo() { fake()->record("ADSAdmobPlayVideo", {}); }

void JniinitVungleVideo() { fake()->record("ADSInitVungle", {}); }

// The key is spelled unlike the function name, and the record and the lookup must both keep the
// same string, or the answer would be read under another name.
bool JniisVungleVideoReady() {
    fake()->record("ADSIsVunleVedioReady", {});
    return fake()->boolResult("ADSIsVunleVedioReady");
}

// Recorded with "Vedio" in the key; a test searching for the function's spelling would not find
// the call.
void JnivunglePlayVideo() { fake()->record("ADSVunglePlayVedio", {}); }
