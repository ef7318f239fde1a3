#pragma once
// The bridge to the app's Java activity. The Jni… free functions do the JNI work, one per Java
// method; they are linked only into the native library and the desktop host (the game's tests
// link a scriptable fake in their place). KRAndroidCpp forwards to them, and forwards the
// answers and notices that arrive from Java to the platform facade and the ad helper. A request
// (a call that carries a request id) returns whether Java took it.
#include <atomic>
#include <string>

// ---- Calls into Java: platform ----------------------------------------------------------------
std::string JniPXGetVersionString();
void JniPXOnGameLoaded();
void JniPXShowUserCenter();
void JniPXHideUserCenter();
bool JniPXIsGuestLoggin();
bool JniPXIsAccountLoggin();
void JniPXLogOut();
void JniPXShowLoginLayer();
void JniPXHideLoginLayer();
void JniPXShowRegisterLayer();
void JniPXHideRegisterLayer();
void JniPXShowRankList();
void JniPXHideRankList();
void JniPXShowChallengeBox();
void JniPXHideChallengeBox();
std::string JniPXGetMyUserDetailInfo();
bool JniPXAsyncOtherUserInfo(int id, int uid);
int JniPXGetCurrentCredit();
bool JniPXAsyncConsumeCredit(int id, int amount, const std::string& reason);
bool JniPXAsyncSetUserKV(int id, const std::string& key, const std::string& value);
bool JniPXAsyncGetUserKV(int id, const std::string& key);
bool JniPXAsyncIsUsedFreeRevive(int id);
bool JniPXAsyncMarkFreeReviveUsed(int id);
bool JniPXAsyncRefreshUserBrief(int id);
bool JniPXIsRankingOpened();
bool JniPXAsyncRankList(int id);
bool JniPXHasUnclaimeRankingReward();
bool JniPXAsyncDrawRankReward(int id);
bool JniPXAsyncGetRankingAward(int id, int rank);
bool JniPXAsyncGetRankingBetterAward(int id, int rank);
bool JniPXAsyncTakeAwardsAndGetRankingList(int id);
bool JniPXAsyncGetChallengeRecordList(int id);
bool JniPXAsyncInviteChallenge(int id, int targetUid, const std::string& manifesto, int stake);
bool JniPXAsyncAcceptChallenge(int id, int challengeId);
bool JniPXAsyncSubmitScore(int id, int score);
int JniPXGetCurUserBattleStatus();
bool JniPXAsyncGetChallengeRecord(int id, int challengeId);
bool JniPXAsyncGetRecommendedTargets(int id);
void JniPXShowLBSLayer(int page);
void JniPXHideLBSLayer();
bool JniPXShareToSocial(int id, const std::string& imagePath, const std::string& content, const std::string& title);
bool JniPXShareToOneSocial(int id, const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d);
bool JniPXSharePicture(int id, const std::string& channel, const std::string& imagePath);
bool JniPXIsSocialAppInstall(const std::string& app);
std::string JniPXGetAppURL();
bool JniPXIsDevicePushOpened();
void JniPXSetDevicePushOnOff(bool on);
void JniPXCleanAllPush();
void JniPXDelayPush(const std::string& action, const std::string& body, const std::string& when);
void JniPXRepeatedPush(const std::string& action, const std::string& body, int a, int b, bool flag,
                       const std::string& extra);
void JniPXCancelPush(const std::string& key);
bool JniPXAsyncGetRecommendGameList(int id, int kind);
void JniPXShowRecommendGame();
bool JniPXAsyncGetAD(int id, const std::string& position);
void JniPXShowAD(const std::string& position);
void JniPXTriggerBattleStart();
void JniPXTriggerScoreChange(int total, int added);
std::string JniPXGetDeviceID();
std::string JniPXGetLanguage();
bool JniPXAsyncGetRemoteTime(int id);
int JniPXGetTimeZone();
bool JniPXAsyncLoadURLImage(int id, const std::string& url);
void JniPXGotoGame(int gameid);
std::string JniPXGetWriteFilePath();
void JniEvaluationGame();
void JnishowTipMessage(const std::string& text);

// ---- Calls into Java: ad networks -------------------------------------------------------------
void JniinitAdmobBanner();
void JniadmobShowBannerAD();
void JniadmobHideBannerAD();
void JniinitAdmobInterstitial();
bool JniisAdmobInterstitialReady();
void JniadmobShowInterstitial();
void JniinitAdmobVideo();
bool JniisAdmobVideoReady();
void JniadmobPlayVideo();
void JniinitVungleVideo();
bool JniisVungleVideoReady();
void JnivunglePlayVideo();

class KRAndroidCpp {
public:
    static KRAndroidCpp* toIns();
    void init() {}

    // Calls into Java.
    std::string PXGetVersionString();
    void PXOnGameLoaded();
    void PXShowUserCenter();
    void PXHideUserCenter();
    bool PXIsGuestLoggin();
    bool PXIsAccountLoggin();
    void PXLogOut();
    void PXShowLoginLayer();
    void PXHideLoginLayer();
    void PXShowRegisterLayer();
    void PXHideRegisterLayer();
    void PXShowRankList();
    void PXHideRankList();
    void PXShowChallengeBox();
    void PXHideChallengeBox();
    std::string PXGetMyUserDetailInfo();
    bool PXAsyncOtherUserInfo(int id, int uid);
    int PXGetCurrentCredit();
    bool PXAsyncConsumeCredit(int id, int amount, const std::string& reason);
    bool PXAsyncSetUserKV(int id, const std::string& key, const std::string& value);
    bool PXAsyncGetUserKV(int id, const std::string& key);
    bool PXAsyncIsUsedFreeRevive(int id);
    bool PXAsyncMarkFreeReviveUsed(int id);
    bool PXAsyncRefreshUserBrief(int id);
    bool PXIsRankingOpened();
    bool PXAsyncRankList(int id);
    bool PXHasUnclaimeRankingReward();
    bool PXAsyncDrawRankReward(int id);
    bool PXAsyncGetRankingAward(int id, int rank);
    bool PXAsyncGetRankingBetterAward(int id, int rank);
    bool PXAsyncTakeAwardsAndGetRankingList(int id);
    bool PXAsyncGetChallengeRecordList(int id);
    bool PXAsyncInviteChallenge(int id, int targetUid, const std::string& manifesto, int stake);
    bool PXAsyncAcceptChallenge(int id, int challengeId);
    bool PXAsyncSubmitScore(int id, int score);
    int PXGetCurUserBattleStatus();
    bool PXAsyncGetChallengeRecord(int id, int challengeId);
    bool PXAsyncGetRecommendedTargets(int id);
    void PXShowLBSLayer(int page);
    void PXHideLBSLayer();
    bool PXShareToSocial(int id, const std::string& imagePath, const std::string& content, const std::string& title);
    bool PXShareToOneSocial(int id, const std::string& a, const std::string& b, const std::string& c,
                            const std::string& d);
    bool PXSharePicture(int id, const std::string& channel, const std::string& imagePath);
    bool PXIsSocialAppInstall(const std::string& app);
    std::string PXGetAppURL();
    bool PXIsDevicePushOpened();
    void PXSetDevicePushOnOff(bool on);
    void PXCleanAllPush();
    void PXDelayPush(const std::string& action, const std::string& body, const std::string& when);
    void PXRepeatedPush(const std::string& action, const std::string& body, int a, int b, bool flag,
                        const std::string& extra);
    void PXCancelPush(const std::string& key);
    bool PXAsyncGetRecommendGameList(int id, int kind);
    void PXShowRecommendGame();
    bool PXAsyncGetAD(int id, const std::string& position);
    void PXShowAD(const std::string& position);
    void PXTriggerBattleStart();
    void PXTriggerScoreChange(int total, int added);
    std::string PXGetDeviceID();
    std::string PXGetLanguage();
    bool PXAsyncGetRemoteTime(int id);
    int PXGetTimeZone();
    bool PXAsyncLoadURLImage(int id, const std::string& url);
    void PXGotoGame(int gameid);
    std::string PXGetWriteFilePath();
    void EvaluationGame();
    void showTipMessage(const std::string& text);
    void initAdmobBanner();
    void admobShowBannerAD();
    void admobHideBannerAD();
    void initAdmobInterstitial();
    bool isAdmobInterstitialReady();
    void admobShowInterstitial();
    void initAdmobVideo();
    bool isAdmobVideoReady();
    void admobPlayVideo();
    void initVungleVideo();
    bool isVungleVideoReady();
    void vunglePlayVideo();

    // Answers and notices from Java (any thread).
    void PXAsyncOtherUserInfoCallback(int id, bool ok, const std::string& json);
    void PXAsyncConsumeCreditCallback(int id, bool ok, const std::string& text);
    void PXAsyncSetUserKVCallback(int id, bool ok, const std::string& text);
    void PXAsyncGetUserKVCallback(int id, bool ok, const std::string& text);
    void PXAsyncIsUsedFreeReviveCallback(int id, bool ok, const std::string& json);
    void PXAsyncMarkFreeReviveUsedCallback(int id, bool ok, const std::string& json);
    void PXAsyncRefreshUserBriefCallback(int id, bool ok, const std::string& json);
    void PXAsyncRankListCallback(int id, bool ok, bool flag, const std::string& json);
    void PXAsyncDrawRankRewardCallback(int id, bool ok, const std::string& json);
    void PXAsyncGetRankingAwardCallback(int id, bool ok, const std::string& json);
    void PXAsyncGetRankingBetterAwardCallback(int id, bool ok, bool flag, const std::string& json);
    void PXAsyncTakeAwardsAndGetRankingListCallback(int id, bool ok, const std::string& json);
    void PXAsyncGetChallengeRecordListCallback(int id, bool ok, const std::string& json);
    void PXAsyncInviteChallengeCallback(int id, bool ok, const std::string& json);
    void PXAsyncAcceptChallengeCallback(int id, bool ok, const std::string& json);
    void PXAsyncSubmitScoreCallback(int id, bool ok, const std::string& json, int extra);
    void PXAsyncGetChallengeRecordCallback(int id, bool ok, const std::string& json);
    void PXAsyncGetRecommendedTargetsCallback(int id, bool ok, const std::string& json);
    void PXShareToSocialCallback(int id, bool ok);
    void PXShareToOneSocialCallback(int id, bool ok);
    void PXSharePictureCallback(int id, bool ok);
    void PXAsyncGetRecommendGameListCallback(int id, bool ok, const std::string& json);
    void PXAsyncGetADCallback(int id, bool ok, const std::string& json);
    void PXAsyncLoadURLImageCallback(int id, bool ok, const std::string& localPath, const std::string& url);
    void PXAsyncGetRemoteTimeCallback(int id, bool ok, const std::string& json);
    void PXEventCloseUserCenter();
    void PXEventLoginStateChanged(int state);
    void PXEventCreditChanged(int credit);
    void PXEventCloseLBSByChallenge(int value);
    void PXEventShakeFindUser(const std::string& text);
    void PXEventDefaultPageAcceptedChallenge(const std::string& json);
    void PXEventDefaultPageInvitedChallenge(const std::string& json);
    void PXEventReceivePush(const std::string& type, const std::string& value);
    void PXEventAcceptMission();
    void adsEventBack(const std::string& message);
    // Who takes the ad networks' messages (any thread): the ad helper, as the library loads.
    using AdsMessageHandler = void (*)(const std::string& message);
    void setAdsMessageHandler(AdsMessageHandler handler);

private:
    KRAndroidCpp() = default;
    std::atomic<AdsMessageHandler> adsMessageHandler_{nullptr};
};
