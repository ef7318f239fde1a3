// Asynchronous requests and their answers. A request registers its completion under a fresh id
// and asks Java; the answer entry (any thread) only posts; on the game thread the completion is
// taken from its registry, called once with the record built from the answer, and forgotten.
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "platform/KRPlatformJson.h"

using KRPlatformJson::recordFor;

namespace {
std::string text(const char* s) { return s ? s : ""; }
KRAndroidCpp& bridge() { return *KRAndroidCpp::toIns(); }
}  // namespace

template <class Fn>
Fn KRIosAndroid::take(std::map<int, Fn>& registry, int id) {
    auto it = registry.find(id);
    if (it == registry.end()) return Fn();
    Fn fn = std::move(it->second);
    registry.erase(it);
    return fn;
}

// ---- Requests ----------------------------------------------------------------------------------

void KRIosAndroid::PXAsyncOtherUserInfo(int uid, PXOtherUserInfoCompletion done) {
    const int id = nextRequestId();
    otherUserInfo_[id] = std::move(done);
    bridge().PXAsyncOtherUserInfo(id, uid);
}

void KRIosAndroid::PXAsyncConsumeCredit(int amount, const char* reason, PXDoneCompletion done) {
    const int id = nextRequestId();
    consumeCredit_[id] = std::move(done);
    bridge().PXAsyncConsumeCredit(id, amount, text(reason));
}

void KRIosAndroid::PXAsyncSetUserKV(const char* key, const char* value, PXTextCompletion done) {
    const int id = nextRequestId();
    setUserKV_[id] = std::move(done);
    bridge().PXAsyncSetUserKV(id, text(key), text(value));
}

void KRIosAndroid::PXAsyncGetUserKV(const char* key, PXTextCompletion done) {
    const int id = nextRequestId();
    getUserKV_[id] = std::move(done);
    bridge().PXAsyncGetUserKV(id, text(key));
}

void KRIosAndroid::PXAsyncIsUsedFreeRevive(PXFlagCompletion done) {
    const int id = nextRequestId();
    isUsedFreeRevive_[id] = std::move(done);
    bridge().PXAsyncIsUsedFreeRevive(id);
}

void KRIosAndroid::PXAsyncMarkFreeReviveUsed(PXFlagCompletion done) {
    const int id = nextRequestId();
    markFreeReviveUsed_[id] = std::move(done);
    bridge().PXAsyncMarkFreeReviveUsed(id);
}

void KRIosAndroid::PXAsyncRefreshUserBrief(PXFreshUserBriefCompletion done) {
    const int id = nextRequestId();
    refreshUserBrief_[id] = std::move(done);
    bridge().PXAsyncRefreshUserBrief(id);
}

void KRIosAndroid::PXAsyncRankList(PXRankListCompletion done) {
    const int id = nextRequestId();
    rankList_[id] = std::move(done);
    bridge().PXAsyncRankList(id);
}

void KRIosAndroid::PXAsyncDrawRankReward(PXDrawRankRewardCompletion done) {
    const int id = nextRequestId();
    drawRankReward_[id] = std::move(done);
    bridge().PXAsyncDrawRankReward(id);
}

void KRIosAndroid::PXAsyncGetRankingAward(int rank, PXRankingAwardCompletion done) {
    const int id = nextRequestId();
    rankingAward_[id] = std::move(done);
    bridge().PXAsyncGetRankingAward(id, rank);
}

void KRIosAndroid::PXAsyncGetRankingBetterAward(int rank, PXRankingBetterAwardCompletion done) {
    const int id = nextRequestId();
    rankingBetterAward_[id] = std::move(done);
    bridge().PXAsyncGetRankingBetterAward(id, rank);
}

void KRIosAndroid::PXAsyncTakeAwardsAndGetRankingList(PXAwardAndRankingListCompletion done) {
    const int id = nextRequestId();
    takeAwardsAndRankingList_[id] = std::move(done);
    bridge().PXAsyncTakeAwardsAndGetRankingList(id);
}

void KRIosAndroid::PXAsyncGetChallengeRecordList(PXChallengeRecordListCompletion done) {
    const int id = nextRequestId();
    challengeRecordList_[id] = std::move(done);
    bridge().PXAsyncGetChallengeRecordList(id);
}

void KRIosAndroid::PXAsyncInviteChallenge(int targetUid, const char* manifesto, int stake,
                                          PXInviteChallengeCompletion done) {
    const int id = nextRequestId();
    inviteChallenge_[id] = std::move(done);
    bridge().PXAsyncInviteChallenge(id, targetUid, text(manifesto), stake);
}

void KRIosAndroid::PXAsyncAcceptChallenge(int challengeId, PXAcceptChallengeCompletion done) {
    const int id = nextRequestId();
    acceptChallenge_[id] = std::move(done);
    bridge().PXAsyncAcceptChallenge(id, challengeId);
}

void KRIosAndroid::PXAsyncSubmitScore(int score, PXSubmitScoreCompletion done) {
    const int id = nextRequestId();
    submitScore_[id] = std::move(done);
    bridge().PXAsyncSubmitScore(id, score);
}

void KRIosAndroid::PXAsyncGetChallengeRecord(int challengeId, PXChallengeRecordCompletion done) {
    const int id = nextRequestId();
    challengeRecord_[id] = std::move(done);
    bridge().PXAsyncGetChallengeRecord(id, challengeId);
}

void KRIosAndroid::PXAsyncGetRecommendedTargets(PXRecommendedTargetsCompletion done) {
    const int id = nextRequestId();
    recommendedTargets_[id] = std::move(done);
    bridge().PXAsyncGetRecommendedTargets(id);
}

void KRIosAndroid::PXShareToSocial(const char* imagePath, const char* content, const char* title,
                                   PXDoneCompletion done) {
    const int id = nextRequestId();
    shareToSocial_[id] = std::move(done);
    bridge().PXShareToSocial(id, text(imagePath), text(content), text(title));
}

void KRIosAndroid::PXShareToOneSocial(const char* a, const char* b, const char* c, const char* d,
                                      PXDoneCompletion done) {
    const int id = nextRequestId();
    shareToOneSocial_[id] = std::move(done);
    bridge().PXShareToOneSocial(id, text(a), text(b), text(c), text(d));
}

void KRIosAndroid::PXSharePicture(const char* channel, const char* imagePath, PXDoneCompletion done) {
    const int id = nextRequestId();
    sharePicture_[id] = std::move(done);
    bridge().PXSharePicture(id, text(channel), text(imagePath));
}

void KRIosAndroid::PXAsyncGetRecommendGameList(int kind, PXRecommendGameListCompletion done) {
    const int id = nextRequestId();
    recommendGameList_[id] = std::move(done);
    bridge().PXAsyncGetRecommendGameList(id, kind);
}

void KRIosAndroid::PXAsyncGetAD(const char* position, PXAdsDataCompletion done) {
    const int id = nextRequestId();
    getAD_[id] = std::move(done);
    bridge().PXAsyncGetAD(id, text(position));
}

void KRIosAndroid::PXAsyncGetRemoteTime(PXRemoteTimeCompletion done) {
    const int id = nextRequestId();
    remoteTime_[id] = std::move(done);
    bridge().PXAsyncGetRemoteTime(id);
}

void KRIosAndroid::PXAsyncLoadURLImage(const char* url, PXLoadURLImageCompletion done) {
    const int id = nextRequestId();
    loadURLImage_[id] = std::move(done);
    bridge().PXAsyncLoadURLImage(id, text(url));
}

// ---- Answers -----------------------------------------------------------------------------------

void KRIosAndroid::PXAsyncOtherUserInfoCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.otherUserInfo_, id)) done(ok, recordFor<OtherUserInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncConsumeCreditCallback(int id, bool ok, const std::string&) {
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = take(self.consumeCredit_, id)) done(ok);
    });
}

void KRIosAndroid::PXAsyncSetUserKVCallback(int id, bool ok, const std::string& text) {
    postToGameThread([id, ok, text](KRIosAndroid& self) {
        if (auto done = take(self.setUserKV_, id)) done(ok, text);
    });
}

void KRIosAndroid::PXAsyncGetUserKVCallback(int id, bool ok, const std::string& text) {
    postToGameThread([id, ok, text](KRIosAndroid& self) {
        if (auto done = take(self.getUserKV_, id)) done(ok, text);
    });
}

namespace {
bool flagFor(bool ok, const std::string& json, const char* key) {
    bool flag = false;
    if (ok && !json.empty()) KRPlatformJson::readFlag(json, key, flag);
    return flag;
}
}  // namespace

void KRIosAndroid::PXAsyncIsUsedFreeReviveCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.isUsedFreeRevive_, id)) done(ok, flagFor(ok, json, "used"));
    });
}

void KRIosAndroid::PXAsyncMarkFreeReviveUsedCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.markFreeReviveUsed_, id)) done(ok, flagFor(ok, json, "revive"));
    });
}

void KRIosAndroid::PXAsyncRefreshUserBriefCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.refreshUserBrief_, id)) done(ok, recordFor<FreshUserBrief>(ok, json));
    });
}

void KRIosAndroid::PXAsyncRankListCallback(int id, bool ok, bool flag, const std::string& json) {
    postToGameThread([id, ok, flag, json](KRIosAndroid& self) {
        if (auto done = take(self.rankList_, id)) done(ok, flag, recordFor<RankInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncDrawRankRewardCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.drawRankReward_, id)) done(ok, recordFor<AllRankingRewardInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRankingAwardCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.rankingAward_, id)) done(ok, recordFor<RankingAwardInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRankingBetterAwardCallback(int id, bool ok, bool flag, const std::string& json) {
    postToGameThread([id, ok, flag, json](KRIosAndroid& self) {
        // Parsed only when both flags are set.
        if (auto done = take(self.rankingBetterAward_, id))
            done(ok, flag, recordFor<RankingBetterAwardInfo>(ok && flag, json));
    });
}

void KRIosAndroid::PXAsyncTakeAwardsAndGetRankingListCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.takeAwardsAndRankingList_, id)) done(ok, recordFor<AwardAndRankingList>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetChallengeRecordListCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.challengeRecordList_, id))
            done(ok, recordFor<std::vector<ChallengeRecordInfo>>(ok, json));
    });
}

void KRIosAndroid::PXAsyncInviteChallengeCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.inviteChallenge_, id)) done(ok, recordFor<InviteChallengeInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncAcceptChallengeCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.acceptChallenge_, id)) done(ok, recordFor<AcceptChallengeInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncSubmitScoreCallback(int id, bool ok, const std::string& json, int extra) {
    postToGameThread([id, ok, json, extra](KRIosAndroid& self) {
        if (auto done = take(self.submitScore_, id)) done(ok, recordFor<SubmitScoreInfo>(ok, json), extra);
    });
}

void KRIosAndroid::PXAsyncGetChallengeRecordCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.challengeRecord_, id)) done(ok, recordFor<ChallengeRecordInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRecommendedTargetsCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.recommendedTargets_, id))
            done(ok, recordFor<std::vector<RecommendedTargetInfo>>(ok, json));
    });
}

void KRIosAndroid::PXShareToSocialCallback(int id, bool ok) {
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = take(self.shareToSocial_, id)) done(ok);
    });
}

void KRIosAndroid::PXShareToOneSocialCallback(int id, bool ok) {
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = take(self.shareToOneSocial_, id)) done(ok);
    });
}

void KRIosAndroid::PXSharePictureCallback(int id, bool ok) {
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = take(self.sharePicture_, id)) done(ok);
    });
}

void KRIosAndroid::PXAsyncGetRecommendGameListCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.recommendGameList_, id))
            done(ok, recordFor<std::vector<RecommendGame>>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetADCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.getAD_, id)) done(ok, recordFor<PXAdsData>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRemoteTimeCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = take(self.remoteTime_, id)) done(ok, recordFor<RemoteTime>(ok, json));
    });
}

void KRIosAndroid::PXAsyncLoadURLImageCallback(int id, bool ok, const std::string& localPath,
                                               const std::string& url) {
    postToGameThread([id, ok, localPath, url](KRIosAndroid& self) {
        if (auto done = take(self.loadURLImage_, id)) done(ok, localPath, url);
    });
}
