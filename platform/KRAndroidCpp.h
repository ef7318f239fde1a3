#pragma once
// The bridge to the app's Java activity. The Jni… free functions do the JNI work, one per Java
// method; they are linked only into the native library and the desktop host (the game's tests
// link a scriptable fake in their place). KRAndroidCpp forwards to them, and forwards the
// answers and notices that arrive from Java to the platform facade and the ad helper.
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
void JniPXAsyncOtherUserInfo(int id, int uid);
int JniPXGetCurrentCredit();
void JniPXAsyncConsumeCredit(int id, int amount, const std::string& reason);
void JniPXAsyncSetUserKV(int id, const std::string& key, const std::string& value);
void JniPXAsyncGetUserKV(int id, const std::string& key);
void JniPXAsyncIsUsedFreeRevive(int id);
void JniPXAsyncMarkFreeReviveUsed(int id);
void JniPXAsyncRefreshUserBrief(int id);
bool JniPXIsRankingOpened();
void JniPXAsyncRankList(int id);
bool JniPXHasUnclaimeRankingReward();
void JniPXAsyncDrawRankReward(int id);
void JniPXAsyncGetRankingAward(int id, int rank);
void JniPXAsyncGetRankingBetterAward(int id, int rank);
void JniPXAsyncTakeAwardsAndGetRankingList(int id);
void JniPXAsyncGetChallengeRecordList(int id);
void JniPXAsyncInviteChallenge(int id, int targetUid, const std::string& manifesto, int stake);
void JniPXAsyncAcceptChallenge(int id, int challengeId);
void JniPXAsyncSubmitScore(int id, int score);
int JniPXGetCurUserBattleStatus();
void JniPXAsyncGetChallengeRecord(int id, int challengeId);
void JniPXAsyncGetRecommendedTargets(int id);
void JniPXShowLBSLayer(int page);
void JniPXHideLBSLayer();
void JniPXShareToSocial(int id, const std::string& imagePath, const std::string& content, const std::string& title);
void JniPXShareToOneSocial(int id, const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d);
void JniPXSharePicture(int id, const std::string& channel, const std::string& imagePath);
bool JniPXIsSocialAppInstall(const std::string& app);
std::string JniPXGetAppURL();
bool JniPXIsDevicePushOpened();
void JniPXSetDevicePushOnOff(bool on);
void JniPXCleanAllPush();
void JniPXDelayPush(const std::string& action, const std::string& body, const std::string& when);
void JniPXRepeatedPush(const std::string& action, const std::string& body, int a, int b, bool flag,
                       const std::string& extra);
void JniPXCancelPush(const std::string& key);
void JniPXAsyncGetRecommendGameList(int id, int kind);
void JniPXShowRecommendGame();
void JniPXAsyncGetAD(int id, const std::string& position);
void JniPXShowAD(const std::string& position);
void JniPXTriggerBattleStart();
void JniPXTriggerScoreChange(int total, int added);
std::string JniPXGetDeviceID();
std::string JniPXGetLanguage();
void JniPXAsyncGetRemoteTime(int id);
int JniPXGetTimeZone();
void JniPXAsyncLoadURLImage(int id, const std::string& url);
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
    void PXAsyncOtherUserInfo(int id, int uid);
    int PXGetCurrentCredit();
    void PXAsyncConsumeCredit(int id, int amount, const std::string& reason);
    void PXAsyncSetUserKV(int id, const std::string& key, const std::string& value);
    void PXAsyncGetUserKV(int id, const std::string& key);
    void PXAsyncIsUsedFreeRevive(int id);
    void PXAsyncMarkFreeReviveUsed(int id);
    void PXAsyncRefreshUserBrief(int id);
    bool PXIsRankingOpened();
    void PXAsyncRankList(int id);
    bool PXHasUnclaimeRankingReward();
    void PXAsyncDrawRankReward(int id);
    void PXAsyncGetRankingAward(int id, int rank);
    void PXAsyncGetRankingBetterAward(int id, int rank);
    void PXAsyncTakeAwardsAndGetRankingList(int id);
    void PXAsyncGetChallengeRecordList(int id);
    void PXAsyncInviteChallenge(int id, int targetUid, const std::string& manifesto, int stake);
    void PXAsyncAcceptChallenge(int id, int challengeId);
    void PXAsyncSubmitScore(int id, int score);
    int PXGetCurUserBattleStatus();
    void PXAsyncGetChallengeRecord(int id, int challengeId);
    void PXAsyncGetRecommendedTargets(int id);
    void PXShowLBSLayer(int page);
    void PXHideLBSLayer();
    void PXShareToSocial(int id, const std::string& imagePath, const std::string& content, const std::string& title);
    void PXShareToOneSocial(int id, const std::string& a, const std::string& b, const std::string& c,
                            const std::string& d);
    void PXSharePicture(int id, const std::string& channel, const std::string& imagePath);
    bool PXIsSocialAppInstall(const std::string& app);
    std::string PXGetAppURL();
    bool PXIsDevicePushOpened();
    void PXSetDevicePushOnOff(bool on);
    void PXCleanAllPush();
    void PXDelayPush(const std::string& action, const std::string& body, const std::string& when);
    void PXRepeatedPush(const std::string& action, const std::string& body, int a, int b, bool flag,
                        const std::string& extra);
    void PXCancelPush(const std::string& key);
    void PXAsyncGetRecommendGameList(int id, int kind);
    void PXShowRecommendGame();
    void PXAsyncGetAD(int id, const std::string& position);
    void PXShowAD(const std::string& position);
    void PXTriggerBattleStart();
    void PXTriggerScoreChange(int total, int added);
    std::string PXGetDeviceID();
    std::string PXGetLanguage();
    void PXAsyncGetRemoteTime(int id);
    int PXGetTimeZone();
    void PXAsyncLoadURLImage(int id, const std::string& url);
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

private:
    KRAndroidCpp() = default;
};
