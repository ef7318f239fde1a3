#pragma once
// The game's one doorway to the online platform, the analytics library and a few device
// services. Operations are called on the game thread and forward to the Java activity through
// the bridge (KRAndroidCpp). Asynchronous requests register their completion under a fresh id;
// the answer entries (any thread) only post to the game thread, where the answer is parsed into
// a record, the completion is called once and forgotten. Every request is answered: one that
// could not be made in the next frame, one left unanswered after a time-out, both ok false.
// Requests that move money (credits consumed, a challenge invited or accepted) also carry a
// grant: what the platform's success pays for, given to the player whenever that success comes,
// even after the time-out has answered the screen, and made durable. While one of them is
// pending, the same purchase asked again is not sent: it waits for the first one's answer.
// Platform notices become game events.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "platform/KRPlatformCalls.h"
#include "platform/KRPlatformRecords.h"
#include "platform/KRRequestCompletions.h"
#include "platform/KRRequestRegistry.h"

class KRIosAndroid : public eng::Ref {
public:
    // Created on first use, on whichever thread comes first (the game thread at start-up, or a
    // Java thread bringing a notice); lives for the process.
    static KRIosAndroid* GetInstance();
    // Drops the instance and its pending completions (tests). Answers still queued for the game
    // thread are then dropped too.
    static void destroyInstance();
    ~KRIosAndroid() override;

    // ---- Synchronous queries and commands --------------------------------------------------
    std::string PXGetVersionString();
    void PXOnGameLoaded();
    void PXShowUserCenter();
    void PXHideUserCenter();
    bool PXIsAccountLoggin();
    bool PXIsGuestLoggin();
    void PXLogOut();
    void PXShowLoginLayer();
    void PXShowRegisterLayer();
    void PXHideLoginLayer();
    void PXHideRegisterLayer();
    void PXShowRankList();
    void PXShowChallengeBox();
    // No effect.
    void PXHideRankList();
    void PXHideChallengeBox();
    UserDetailInfo PXGetMyUserDetailInfo();
    int PXGetCurrentCredit();
    bool PXIsRankingOpened();
    bool PXHasUnclaimeRankingReward();
    int PXGetCurUserBattleStatus();
    void PXShowLBSLayer(int page);
    void PXHideLBSLayer();
    bool PXIsSocialAppInstall(const char* app);
    std::string PXGetAppURL();
    bool PXIsDevicePushOpened();
    void PXSetDevicePushOnOff(bool on);
    void PXCleanAllPush();
    // `when` is local time "%04d-%02d-%02d %02d:%02d:%02d".
    void PXDelayPush(const char* action, const char* body, const char* when);
    void PXRepeatedPush(const char* action, const char* body, int a, int b, bool flag, const char* extra);
    void PXCancelPush(const char* key);
    void PXShowRecommendGame();
    void PXShowAD(const char* position);
    void PXTriggerBattleStart();
    void PXTriggerScoreChange(int total, int added);
    std::string PXGetDeviceID();
    // True when the platform's language text contains "zh".
    bool PXGetLanguage();
    int PXGetTimeZone();
    void PXGotoGame(int gameid);
    std::string PXGetWriteFilePath();
    void EvaluationGame();
    void openURL(const std::string& url);
    void showTipMessage(const char* text);

    // ---- Asynchronous requests ---------------------------------------------------------------
    void PXAsyncOtherUserInfo(int uid, PXOtherUserInfoCompletion done);
    void PXAsyncConsumeCredit(int amount, const char* reason, PXGrant grant, PXDoneCompletion done);
    void PXAsyncSetUserKV(const char* key, const char* value, PXTextCompletion done);
    void PXAsyncGetUserKV(const char* key, PXTextCompletion done);
    void PXAsyncIsUsedFreeRevive(PXFlagCompletion done);
    void PXAsyncMarkFreeReviveUsed(PXFlagCompletion done);
    void PXAsyncRefreshUserBrief(PXFreshUserBriefCompletion done);
    void PXAsyncRankList(PXRankListCompletion done);
    void PXAsyncDrawRankReward(PXDrawRankRewardCompletion done);
    void PXAsyncGetRankingAward(int rank, PXRankingAwardCompletion done);
    void PXAsyncGetRankingBetterAward(int rank, PXRankingBetterAwardCompletion done);
    void PXAsyncTakeAwardsAndGetRankingList(PXAwardAndRankingListCompletion done);
    void PXAsyncGetChallengeRecordList(PXChallengeRecordListCompletion done);
    void PXAsyncInviteChallenge(int targetUid, const char* manifesto, int stake, PXInviteChallengeGrant grant,
                                PXInviteChallengeCompletion done);
    void PXAsyncAcceptChallenge(int challengeId, PXAcceptChallengeGrant grant, PXAcceptChallengeCompletion done);
    void PXAsyncSubmitScore(int score, PXSubmitScoreCompletion done);
    void PXAsyncGetChallengeRecord(int challengeId, PXChallengeRecordCompletion done);
    void PXAsyncGetRecommendedTargets(PXRecommendedTargetsCompletion done);
    void PXShareToSocial(const char* imagePath, const char* content, const char* title, PXDoneCompletion done);
    void PXShareToOneSocial(const char* a, const char* b, const char* c, const char* d, PXDoneCompletion done);
    void PXSharePicture(const char* channel, const char* imagePath, PXDoneCompletion done);
    void PXAsyncGetRecommendGameList(int kind, PXRecommendGameListCompletion done);
    void PXAsyncGetAD(const char* position, PXAdsDataCompletion done);
    void PXAsyncGetRemoteTime(PXRemoteTimeCompletion done);
    void PXAsyncLoadURLImage(const char* url, PXLoadURLImageCompletion done);

#define KR_FACADE_ENTRY(kind, name, entry, params, ...) KR_FACADE_ENTRY_##kind(name, params)
#define KR_FACADE_ENTRY_Answer(name, params) void name(KR_LIST(PARAM, params));
#define KR_FACADE_ENTRY_Notice(name, params) void name(KR_LIST(PARAM, params));
#define KR_FACADE_ENTRY_Ad(name, params)
    // ---- Answer entries (any thread; they only post to the game thread) and platform notices
    // (any thread; dispatched as game events on the game thread): one per entry point ---------
    KR_ENTRY_POINTS(KR_FACADE_ENTRY)
#undef KR_FACADE_ENTRY
#undef KR_FACADE_ENTRY_Answer
#undef KR_FACADE_ENTRY_Notice
#undef KR_FACADE_ENTRY_Ad

    // ---- Analytics and online parameters ------------------------------------------------------
    void analyticsForEventId(const char* name);
    void analyticsForCollect(const char* name, int value);
    void analyticsForSubStart(const char* name);
    void analyticsForSubEnd(const char* name);
    // The online parameter `key`; `fallback` when the library does not know it.
    std::string getKelpConfigForKey(const char* key, const std::string& fallback);

    // Completions still waiting for their answer, over all kinds.
    size_t pendingRequestCount() const;
    // Purchases sent and not answered by the platform yet, answered by their time-out or not.
    size_t pendingPurchaseCount() const { return requests_.purchases().size(); }

    // Seconds of game time a request waits for its answer before it is answered ok false: the
    // parameter "s_requestTimeout", or kDefaultRequestTimeout when that is unset.
    static constexpr const char* kRequestTimeoutParam = "s_requestTimeout";
    static constexpr float kDefaultRequestTimeout = 30.f;
    static float requestTimeout();
    // Where tuning values come from (the parameter table sets itself when it is made; until then
    // every value reads 0).
    static void setTuningValues(float (*valueOf)(const char* key)) { tuningValue_ = valueOf; }

private:
    KRIosAndroid();
    inline static float (*tuningValue_)(const char* key) = nullptr;
    // Runs `task` on the game thread with this facade, unless it has been destroyed by then.
    void postToGameThread(std::function<void(KRIosAndroid&)> task);
    // Registers `done` under a fresh id and asks Java with `ask(id)`, which tells whether the
    // call was made; `failure` are the values after ok false of a failed answer. Returns the id.
    template <class Fn, class Ask, class... Failure>
    int request(KRRequestRegistry::Kind<Fn> kind, Fn done, Ask ask, Failure... failure);
    // A request that moves money, named by `what` (the same text for the same purchase): sent
    // as `request` does and remembered with its grant until the platform answers; while one of
    // that name is remembered, `done` waits for that one's answer instead (with its own time-out).
    template <class Fn, class Ask, class... Failure>
    void purchase(KRRequestRegistry::Kind<Fn> kind, const std::string& what,
                  std::function<void(const std::string& answer)> grant, Fn done, Ask ask, Failure... failure);
    // On the platform's answer to request `id`: a purchase's grant runs on success (and the
    // store is flushed durably); returns the ids whose completions this answer answers.
    std::vector<int> settle(int id, bool ok, const std::string& answer);

    uint64_t serial_ = 0;
    KRRequestRegistry requests_;
};
