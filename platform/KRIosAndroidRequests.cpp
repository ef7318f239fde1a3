// Asynchronous requests and their answers. A request registers its completion under a fresh id
// and asks Java; the answer entry (any thread) only posts; on the game thread the completion is
// taken from its registry, called once with the record built from the answer, and forgotten.
// A request Java could not take is answered ok false in the next frame, one Java never answers
// after the time-out; an answer that comes later finds nothing and is dropped, except that a
// purchase's success still gives the player what it paid for.
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/UserDefaults.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "platform/KRPlatformJson.h"

using KRPlatformJson::recordFor;

namespace {
std::string text(const char* s) { return s ? s : ""; }
KRAndroidCpp& bridge() { return *KRAndroidCpp::toIns(); }
}  // namespace

std::string KRIosAndroid::timeoutKey(int id) { return "request " + std::to_string(id); }

float KRIosAndroid::requestTimeout() {
    const float seconds = tuningValue_ ? tuningValue_(kRequestTimeoutParam) : 0.f;
    return seconds > 0.f ? seconds : kDefaultRequestTimeout;
}

template <class Fn>
Fn KRIosAndroid::take(std::map<int, Fn>& registry, int id) {
    auto it = registry.find(id);
    if (it == registry.end()) {
        if (timedOut_.erase(id)) eng::log("KRIosAndroid: answer to request %d came after its time-out, dropped", id);
        return Fn();
    }
    eng::Director::instance().scheduler().unschedule(this, timeoutKey(id));
    Fn fn = std::move(it->second);
    registry.erase(it);
    return fn;
}

template <class Fn, class Ask, class... Failure>
int KRIosAndroid::request(std::map<int, Fn> KRIosAndroid::*registry, Fn done, Ask ask, Failure... failure) {
    const int id = nextRequestId();
    (this->*registry)[id] = std::move(done);
    // A failed request is answered like any other: its completion is taken from the registry and
    // called once, with ok false and the default record.
    auto fail = [registry, id, failure...](KRIosAndroid& self) {
        if (auto completion = self.take(self.*registry, id)) completion(false, failure...);
    };
    if (!ask(id)) {
        eng::log("KRIosAndroid: request %d could not be made", id);
        postToGameThread(fail);
        return id;
    }
    const float timeout = requestTimeout();
    eng::Director::instance().scheduler().scheduleOnce(
        this, timeoutKey(id),
        [this, id, timeout, fail](float) {
            eng::log("KRIosAndroid: request %d unanswered after %.0f s", id, double(timeout));
            fail(*this);
            timedOut_.insert(id);
            // Late answers are told apart for a while only; ids only grow.
            if (timedOut_.size() > kTimedOutIdsKept) timedOut_.erase(timedOut_.begin());
        },
        timeout);
    return id;
}

template <class Fn, class Ask, class... Failure>
void KRIosAndroid::purchase(std::map<int, Fn> KRIosAndroid::*registry, const std::string& what,
                            std::function<void(const std::string& answer)> grant, Fn done, Ask ask,
                            Failure... failure) {
    for (auto& [sent, pending] : purchases_) {
        if (pending.what != what) continue;
        // Paying twice for one thing is what a second tap after a time-out would do.
        const int id = request(registry, std::move(done), [](int) { return true; }, failure...);
        pending.joined.push_back(id);
        eng::log("KRIosAndroid: %s is still pending as request %d, request %d waits for its answer", what.c_str(),
                 sent, id);
        return;
    }
    request(registry, std::move(done),
            [&](int id) {
                if (!ask(id)) return false;
                purchases_[id] = Purchase{what, std::move(grant), {}};
                return true;
            },
            failure...);
}

std::vector<int> KRIosAndroid::settle(int id, bool ok, const std::string& answer) {
    auto it = purchases_.find(id);
    if (it == purchases_.end()) return {id};
    Purchase paid = std::move(it->second);
    purchases_.erase(it);
    if (timedOut_.erase(id))
        eng::log("KRIosAndroid: answer to request %d (%s) came after its time-out: %s", id, paid.what.c_str(),
                 ok ? "granted" : "failed");
    if (ok && paid.grant) paid.grant(answer);
    std::vector<int> answered{id};
    answered.insert(answered.end(), paid.joined.begin(), paid.joined.end());
    return answered;
}

// ---- Requests ----------------------------------------------------------------------------------

void KRIosAndroid::PXAsyncOtherUserInfo(int uid, PXOtherUserInfoCompletion done) {
    request(&KRIosAndroid::otherUserInfo_, std::move(done),
            [&](int id) { return bridge().PXAsyncOtherUserInfo(id, uid); }, OtherUserInfo());
}

void KRIosAndroid::PXAsyncConsumeCredit(int amount, const char* reason, PXGrant grant, PXDoneCompletion done) {
    purchase(&KRIosAndroid::consumeCredit_, "credits " + std::to_string(amount) + " for \"" + text(reason) + "\"",
             [grant = std::move(grant)](const std::string&) {
                 if (grant) grant();
             },
             std::move(done), [&](int id) { return bridge().PXAsyncConsumeCredit(id, amount, text(reason)); });
}

void KRIosAndroid::PXAsyncSetUserKV(const char* key, const char* value, PXTextCompletion done) {
    request(&KRIosAndroid::setUserKV_, std::move(done),
            [&](int id) { return bridge().PXAsyncSetUserKV(id, text(key), text(value)); }, std::string());
}

void KRIosAndroid::PXAsyncGetUserKV(const char* key, PXTextCompletion done) {
    request(&KRIosAndroid::getUserKV_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetUserKV(id, text(key)); }, std::string());
}

void KRIosAndroid::PXAsyncIsUsedFreeRevive(PXFlagCompletion done) {
    request(&KRIosAndroid::isUsedFreeRevive_, std::move(done),
            [](int id) { return bridge().PXAsyncIsUsedFreeRevive(id); }, false);
}

void KRIosAndroid::PXAsyncMarkFreeReviveUsed(PXFlagCompletion done) {
    request(&KRIosAndroid::markFreeReviveUsed_, std::move(done),
            [](int id) { return bridge().PXAsyncMarkFreeReviveUsed(id); }, false);
}

void KRIosAndroid::PXAsyncRefreshUserBrief(PXFreshUserBriefCompletion done) {
    request(&KRIosAndroid::refreshUserBrief_, std::move(done),
            [](int id) { return bridge().PXAsyncRefreshUserBrief(id); }, FreshUserBrief());
}

void KRIosAndroid::PXAsyncRankList(PXRankListCompletion done) {
    request(&KRIosAndroid::rankList_, std::move(done),
            [](int id) { return bridge().PXAsyncRankList(id); }, false, RankInfo());
}

void KRIosAndroid::PXAsyncDrawRankReward(PXDrawRankRewardCompletion done) {
    request(&KRIosAndroid::drawRankReward_, std::move(done),
            [](int id) { return bridge().PXAsyncDrawRankReward(id); }, AllRankingRewardInfo());
}

void KRIosAndroid::PXAsyncGetRankingAward(int rank, PXRankingAwardCompletion done) {
    request(&KRIosAndroid::rankingAward_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetRankingAward(id, rank); }, RankingAwardInfo());
}

void KRIosAndroid::PXAsyncGetRankingBetterAward(int rank, PXRankingBetterAwardCompletion done) {
    request(&KRIosAndroid::rankingBetterAward_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetRankingBetterAward(id, rank); },
            false, RankingBetterAwardInfo());
}

void KRIosAndroid::PXAsyncTakeAwardsAndGetRankingList(PXAwardAndRankingListCompletion done) {
    request(&KRIosAndroid::takeAwardsAndRankingList_, std::move(done),
            [](int id) { return bridge().PXAsyncTakeAwardsAndGetRankingList(id); }, AwardAndRankingList());
}

void KRIosAndroid::PXAsyncGetChallengeRecordList(PXChallengeRecordListCompletion done) {
    request(&KRIosAndroid::challengeRecordList_, std::move(done),
            [](int id) { return bridge().PXAsyncGetChallengeRecordList(id); }, std::vector<ChallengeRecordInfo>());
}

void KRIosAndroid::PXAsyncInviteChallenge(int targetUid, const char* manifesto, int stake,
                                          PXInviteChallengeGrant grant, PXInviteChallengeCompletion done) {
    purchase(&KRIosAndroid::inviteChallenge_,
             "challenge of " + std::to_string(targetUid) + " for " + std::to_string(stake) + " credits",
             [grant = std::move(grant)](const std::string& json) {
                 if (grant) grant(recordFor<InviteChallengeInfo>(true, json));
             },
             std::move(done),
             [&](int id) { return bridge().PXAsyncInviteChallenge(id, targetUid, text(manifesto), stake); },
             InviteChallengeInfo());
}

void KRIosAndroid::PXAsyncAcceptChallenge(int challengeId, PXAcceptChallengeGrant grant,
                                          PXAcceptChallengeCompletion done) {
    purchase(&KRIosAndroid::acceptChallenge_, "acceptance of challenge " + std::to_string(challengeId),
             [grant = std::move(grant)](const std::string& json) {
                 if (grant) grant(recordFor<AcceptChallengeInfo>(true, json));
             },
             std::move(done), [&](int id) { return bridge().PXAsyncAcceptChallenge(id, challengeId); },
             AcceptChallengeInfo());
}

void KRIosAndroid::PXAsyncSubmitScore(int score, PXSubmitScoreCompletion done) {
    request(&KRIosAndroid::submitScore_, std::move(done),
            [&](int id) { return bridge().PXAsyncSubmitScore(id, score); }, SubmitScoreInfo(), 0);
}

void KRIosAndroid::PXAsyncGetChallengeRecord(int challengeId, PXChallengeRecordCompletion done) {
    request(&KRIosAndroid::challengeRecord_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetChallengeRecord(id, challengeId); },
            ChallengeRecordInfo());
}

void KRIosAndroid::PXAsyncGetRecommendedTargets(PXRecommendedTargetsCompletion done) {
    request(&KRIosAndroid::recommendedTargets_, std::move(done),
            [](int id) { return bridge().PXAsyncGetRecommendedTargets(id); }, std::vector<RecommendedTargetInfo>());
}

void KRIosAndroid::PXShareToSocial(const char* imagePath, const char* content, const char* title,
                                   PXDoneCompletion done) {
    request(&KRIosAndroid::shareToSocial_, std::move(done),
            [&](int id) { return bridge().PXShareToSocial(id, text(imagePath), text(content), text(title)); });
}

void KRIosAndroid::PXShareToOneSocial(const char* a, const char* b, const char* c, const char* d,
                                      PXDoneCompletion done) {
    request(&KRIosAndroid::shareToOneSocial_, std::move(done),
            [&](int id) { return bridge().PXShareToOneSocial(id, text(a), text(b), text(c), text(d)); });
}

void KRIosAndroid::PXSharePicture(const char* channel, const char* imagePath, PXDoneCompletion done) {
    request(&KRIosAndroid::sharePicture_, std::move(done),
            [&](int id) { return bridge().PXSharePicture(id, text(channel), text(imagePath)); });
}

void KRIosAndroid::PXAsyncGetRecommendGameList(int kind, PXRecommendGameListCompletion done) {
    request(&KRIosAndroid::recommendGameList_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetRecommendGameList(id, kind); }, std::vector<RecommendGame>());
}

void KRIosAndroid::PXAsyncGetAD(const char* position, PXAdsDataCompletion done) {
    request(&KRIosAndroid::getAD_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetAD(id, text(position)); }, PXAdsData());
}

void KRIosAndroid::PXAsyncGetRemoteTime(PXRemoteTimeCompletion done) {
    request(&KRIosAndroid::remoteTime_, std::move(done),
            [](int id) { return bridge().PXAsyncGetRemoteTime(id); }, RemoteTime());
}

void KRIosAndroid::PXAsyncLoadURLImage(const char* url, PXLoadURLImageCompletion done) {
    // A failure the facade gives itself names the URL asked for, as the platform's answers do.
    request(&KRIosAndroid::loadURLImage_, std::move(done),
            [&](int id) { return bridge().PXAsyncLoadURLImage(id, text(url)); }, std::string(), text(url));
}

// ---- Answers -----------------------------------------------------------------------------------

void KRIosAndroid::PXAsyncOtherUserInfoCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.otherUserInfo_, id)) done(ok, recordFor<OtherUserInfo>(ok, json));
    });
}

namespace {
// The platform has taken the player's credits: what was granted for them must survive whatever
// happens next.
void keepGrant(bool ok, bool purchase) {
    if (ok && purchase) eng::UserDefaults::instance().flush();
}
}  // namespace

void KRIosAndroid::PXAsyncConsumeCreditCallback(int id, bool ok, const std::string& text) {
    postToGameThread([id, ok, text](KRIosAndroid& self) {
        const bool purchase = self.purchases_.count(id) != 0;
        for (int answered : self.settle(id, ok, text))
            if (auto done = self.take(self.consumeCredit_, answered)) done(ok);
        keepGrant(ok, purchase);
    });
}

void KRIosAndroid::PXAsyncSetUserKVCallback(int id, bool ok, const std::string& text) {
    postToGameThread([id, ok, text](KRIosAndroid& self) {
        if (auto done = self.take(self.setUserKV_, id)) done(ok, text);
    });
}

void KRIosAndroid::PXAsyncGetUserKVCallback(int id, bool ok, const std::string& text) {
    postToGameThread([id, ok, text](KRIosAndroid& self) {
        if (auto done = self.take(self.getUserKV_, id)) done(ok, text);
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
        if (auto done = self.take(self.isUsedFreeRevive_, id)) done(ok, flagFor(ok, json, "used"));
    });
}

void KRIosAndroid::PXAsyncMarkFreeReviveUsedCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.markFreeReviveUsed_, id)) done(ok, flagFor(ok, json, "revive"));
    });
}

void KRIosAndroid::PXAsyncRefreshUserBriefCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.refreshUserBrief_, id)) done(ok, recordFor<FreshUserBrief>(ok, json));
    });
}

void KRIosAndroid::PXAsyncRankListCallback(int id, bool ok, bool flag, const std::string& json) {
    postToGameThread([id, ok, flag, answer = json](KRIosAndroid& self) mutable {
        auto done = self.take(self.rankList_, id);
        if (!done) return;
        // The task's own copy of the answer is read in place: no second copy of the largest answer.
        RankInfo info;
        if (ok && !answer.empty()) KRPlatformJson::readAnswerInPlace(answer, info);
        done(ok, flag, info);
    });
}

void KRIosAndroid::PXAsyncDrawRankRewardCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.drawRankReward_, id)) done(ok, recordFor<AllRankingRewardInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRankingAwardCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.rankingAward_, id)) done(ok, recordFor<RankingAwardInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRankingBetterAwardCallback(int id, bool ok, bool flag, const std::string& json) {
    postToGameThread([id, ok, flag, json](KRIosAndroid& self) {
        // Parsed only when both flags are set.
        if (auto done = self.take(self.rankingBetterAward_, id))
            done(ok, flag, recordFor<RankingBetterAwardInfo>(ok && flag, json));
    });
}

void KRIosAndroid::PXAsyncTakeAwardsAndGetRankingListCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.takeAwardsAndRankingList_, id))
            done(ok, recordFor<AwardAndRankingList>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetChallengeRecordListCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.challengeRecordList_, id))
            done(ok, recordFor<std::vector<ChallengeRecordInfo>>(ok, json));
    });
}

void KRIosAndroid::PXAsyncInviteChallengeCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        const bool purchase = self.purchases_.count(id) != 0;
        const InviteChallengeInfo info = recordFor<InviteChallengeInfo>(ok, json);
        for (int answered : self.settle(id, ok, json))
            if (auto done = self.take(self.inviteChallenge_, answered)) done(ok, info);
        keepGrant(ok, purchase);
    });
}

void KRIosAndroid::PXAsyncAcceptChallengeCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        const bool purchase = self.purchases_.count(id) != 0;
        const AcceptChallengeInfo info = recordFor<AcceptChallengeInfo>(ok, json);
        for (int answered : self.settle(id, ok, json))
            if (auto done = self.take(self.acceptChallenge_, answered)) done(ok, info);
        keepGrant(ok, purchase);
    });
}

void KRIosAndroid::PXAsyncSubmitScoreCallback(int id, bool ok, const std::string& json, int extra) {
    postToGameThread([id, ok, json, extra](KRIosAndroid& self) {
        if (auto done = self.take(self.submitScore_, id)) done(ok, recordFor<SubmitScoreInfo>(ok, json), extra);
    });
}

void KRIosAndroid::PXAsyncGetChallengeRecordCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.challengeRecord_, id)) done(ok, recordFor<ChallengeRecordInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRecommendedTargetsCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.recommendedTargets_, id))
            done(ok, recordFor<std::vector<RecommendedTargetInfo>>(ok, json));
    });
}

void KRIosAndroid::PXShareToSocialCallback(int id, bool ok) {
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = self.take(self.shareToSocial_, id)) done(ok);
    });
}

void KRIosAndroid::PXShareToOneSocialCallback(int id, bool ok) {
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = self.take(self.shareToOneSocial_, id)) done(ok);
    });
}

void KRIosAndroid::PXSharePictureCallback(int id, bool ok) {
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = self.take(self.sharePicture_, id)) done(ok);
    });
}

void KRIosAndroid::PXAsyncGetRecommendGameListCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.recommendGameList_, id))
            done(ok, recordFor<std::vector<RecommendGame>>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetADCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.getAD_, id)) done(ok, recordFor<PXAdsData>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRemoteTimeCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.take(self.remoteTime_, id)) done(ok, recordFor<RemoteTime>(ok, json));
    });
}

void KRIosAndroid::PXAsyncLoadURLImageCallback(int id, bool ok, const std::string& localPath,
                                               const std::string& url) {
    postToGameThread([id, ok, localPath, url](KRIosAndroid& self) {
        if (auto done = self.take(self.loadURLImage_, id)) done(ok, localPath, url);
    });
}
