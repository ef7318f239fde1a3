// Asynchronous requests and their answers. A request registers its completion under a fresh id
// and asks Java; the answer entry (any thread) only posts; on the game thread the completion is
// taken from its registry, called once with the record built from the answer, and forgotten.
// A request Java could not take is answered ok false in the next frame, one Java never answers
// after the time-out; an answer that comes later finds nothing and is dropped, except that a
// purchase's success still gives the player what it paid for.
#include <mutex>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/UserDefaults.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "platform/KRPlatformJson.h"

using KRPlatformJson::recordFor;
using Completions = KRRequestRegistry::Completions;

namespace {
// Building a std::string from a null pointer is undefined, so null C strings from callers are
// turned into empty ones before they reach the bridge or a purchase's description.
std::string text(const char* s) { return s ? s : ""; }
KRAndroidCpp& bridge() { return *KRAndroidCpp::toIns(); }
}  // namespace

// The ask callable gets the new id and returns whether Java took the request. The failure values
// are the arguments that follow ok in the completion, so their types and order must fit Fn:
// PXAsyncRankList passes false and RankInfo(), and its failed request ends in completion(false,
// false, RankInfo()). The id is returned so that purchase can join one request to another.
template <class Fn, class Ask, class... Failure>
int KRIosAndroid::request(KRRequestRegistry::Kind<Fn> kind, Fn done, Ask ask, Failure... failure) {
    const int id = requests_.nextId();
    // Registering comes before asking, so the completion is already in place whenever an answer, a
    // failure or the time-out looks for it.
    requests_.add(kind, id, std::move(done));
    // A failed request is answered like any other: its completion is taken from the registry and
    // called once, with ok false and the default record.
    auto fail = [kind, id, failure...](KRIosAndroid& self) {
        // Taking removes the completion, so whichever of answer, failure and time-out comes first
        // calls it and the others find nothing.
        if (auto completion = self.requests_.take(kind, id)) completion(false, failure...);
    };
    if (!ask(id)) {
        eng::log("KRIosAndroid: request %d could not be made", id);
        // The failure is posted instead of called here, so the caller gets its id back before its
        // completion runs. Returning at once also means no time-out is started for this id.
        postToGameThread(fail);
        return id;
    }
    // The time-out takes only the completion. A purchase's entry in purchases() stays behind,
    // which is how a late success can still be granted.
    requests_.startTimeout(id, requestTimeout(), [this, fail] { fail(*this); });
    return id;
}

// Wraps request for things that cost credits. The text in what is the identity of the purchase:
// while an entry with the same text is pending, a new call joins it and Java is not asked again.
// The map is used here without a lock and settle changes it on the game thread, so purchases must
// be started on that thread too.
template <class Fn, class Ask, class... Failure>
void KRIosAndroid::purchase(KRRequestRegistry::Kind<Fn> kind, const std::string& what,
                            std::function<void(const std::string& answer)> grant, Fn done, Ask ask,
                            Failure... failure) {
    for (auto& [sent, pending] : requests_.purchases()) {
        // The whole text must match. With "acceptance of challenge 5" pending, a second acceptance
        // of 5 joins it, while one of challenge 6 goes to Java as a purchase of its own.
        if (pending.what != what) continue;
        // Paying twice for one thing is what a second tap after a time-out would do.
        const int id = request(kind, std::move(done), [](int) { return true; }, failure...);
        // The joined request was registered with an ask that reports success without calling Java,
        // so it has its own completion and its own time-out. The reference to the pending entry is
        // still good here, because that ask adds nothing to the purchases.
        pending.joined.push_back(id);
        eng::log("KRIosAndroid: %s is still pending as request %d, request %d waits for its answer", what.c_str(),
                 sent, id);
        // The grant passed with the joining call is dropped unused. The pending entry keeps the
        // first one, so one payment is granted once however many requests wait for it.
        return;
    }
    // Capturing by reference is sound because request calls ask before it returns and does not
    // store it.
    request(kind, std::move(done),
            [&](int id) {
                // A purchase Java did not take leaves no entry, so the next try for the same thing
                // asks Java again instead of joining a request that gets no answer.
                if (!ask(id)) return false;
                // The grant is moved into the entry only after Java took the request. The entry
                // stays there, past any time-out, until settle erases it.
                requests_.purchases()[id] = KRRequestRegistry::Purchase{what, std::move(grant), {}};
                return true;
            },
            failure...);
}

// Closes the purchase behind an answer and returns the ids whose completions the caller must now
// call. Game thread only, as it changes the purchases and runs the grant.
std::vector<int> KRIosAndroid::settle(int id, bool ok, const std::string& answer) {
    auto it = requests_.purchases().find(id);
    // An id with no purchase entry, such as one answered a second time, is returned alone and
    // nothing is granted. The caller's take then decides whether a completion is still waiting.
    if (it == requests_.purchases().end()) return {id};
    // The entry is moved out and erased before the grant runs. A grant that starts the same
    // purchase again then makes a new request instead of joining this finished one, and changes to
    // the map cannot touch the data in use here.
    KRRequestRegistry::Purchase paid = std::move(it->second);
    requests_.purchases().erase(it);
    if (requests_.forgetTimedOut(id))
        eng::log("KRIosAndroid: answer to request %d (%s) came after its time-out: %s", id, paid.what.c_str(),
                 ok ? "granted" : "failed");
    // Granting depends on the answer alone, not on whether a completion is still waiting, so a
    // success after the time-out is granted as well. It also comes before the completions, which
    // can rely on the grant being done.
    if (ok && paid.grant) paid.grant(answer);
    // The request sent to Java comes first, then those that joined in order: request 7 joined by 9
    // and 12 gives 7, 9, 12. Ids that have timed out meanwhile stay in the list, and the caller's
    // take finds nothing for them.
    std::vector<int> answered{id};
    answered.insert(answered.end(), paid.joined.begin(), paid.joined.end());
    return answered;
}

// ---- Requests ----------------------------------------------------------------------------------

void KRIosAndroid::PXAsyncOtherUserInfo(int uid, PXOtherUserInfoCompletion done) {
    // The default record after the ask is what the completion receives when the request fails or
    // times out.
    request(&Completions::otherUserInfo_, std::move(done),
            [&](int id) { return bridge().PXAsyncOtherUserInfo(id, uid); }, OtherUserInfo());
}

void KRIosAndroid::PXAsyncConsumeCredit(int amount, const char* reason, PXGrant grant, PXDoneCompletion done) {
    // Amount and reason are both part of the identity: 30 credits for "a" and 30 for "b" are two
    // payments, while a repeat of the first joins it as long as it is pending.
    purchase(&Completions::consumeCredit_, "credits " + std::to_string(amount) + " for \"" + text(reason) + "\"",
             [grant = std::move(grant)](const std::string&) {
                 // This wrapper is itself a non-empty function, so the check for a grant in settle
                 // passes even when the caller gave none. The caller's own grant has to be tested
                 // here.
                 if (grant) grant();
             },
             std::move(done), [&](int id) { return bridge().PXAsyncConsumeCredit(id, amount, text(reason)); });
}

void KRIosAndroid::PXAsyncSetUserKV(const char* key, const char* value, PXTextCompletion done) {
    // A null key or value is sent as an empty string, so Java cannot tell the two apart.
    request(&Completions::setUserKV_, std::move(done),
            [&](int id) { return bridge().PXAsyncSetUserKV(id, text(key), text(value)); }, std::string());
}

void KRIosAndroid::PXAsyncGetUserKV(const char* key, PXTextCompletion done) {
    request(&Completions::getUserKV_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetUserKV(id, text(key)); }, std::string());
}

void KRIosAndroid::PXAsyncIsUsedFreeRevive(PXFlagCompletion done) {
    request(&Completions::isUsedFreeRevive_, std::move(done),
            [](int id) { return bridge().PXAsyncIsUsedFreeRevive(id); }, false);
}

void KRIosAndroid::PXAsyncMarkFreeReviveUsed(PXFlagCompletion done) {
    request(&Completions::markFreeReviveUsed_, std::move(done),
            [](int id) { return bridge().PXAsyncMarkFreeReviveUsed(id); }, false);
}

void KRIosAndroid::PXAsyncRefreshUserBrief(PXFreshUserBriefCompletion done) {
    request(&Completions::refreshUserBrief_, std::move(done),
            [](int id) { return bridge().PXAsyncRefreshUserBrief(id); }, FreshUserBrief());
}

void KRIosAndroid::PXAsyncRankList(PXRankListCompletion done) {
    // Two failure values follow the ask because this completion takes a flag between ok and the
    // record.
    request(&Completions::rankList_, std::move(done),
            [](int id) { return bridge().PXAsyncRankList(id); }, false, RankInfo());
}

void KRIosAndroid::PXAsyncDrawRankReward(PXDrawRankRewardCompletion done) {
    request(&Completions::drawRankReward_, std::move(done),
            [](int id) { return bridge().PXAsyncDrawRankReward(id); }, AllRankingRewardInfo());
}

void KRIosAndroid::PXAsyncGetRankingAward(int rank, PXRankingAwardCompletion done) {
    request(&Completions::rankingAward_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetRankingAward(id, rank); }, RankingAwardInfo());
}

void KRIosAndroid::PXAsyncGetRankingBetterAward(int rank, PXRankingBetterAwardCompletion done) {
    request(&Completions::rankingBetterAward_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetRankingBetterAward(id, rank); },
            false, RankingBetterAwardInfo());
}

void KRIosAndroid::PXAsyncTakeAwardsAndGetRankingList(PXAwardAndRankingListCompletion done) {
    request(&Completions::takeAwardsAndRankingList_, std::move(done),
            [](int id) { return bridge().PXAsyncTakeAwardsAndGetRankingList(id); }, AwardAndRankingList());
}

void KRIosAndroid::PXAsyncGetChallengeRecordList(PXChallengeRecordListCompletion done) {
    request(&Completions::challengeRecordList_, std::move(done),
            [](int id) { return bridge().PXAsyncGetChallengeRecordList(id); }, std::vector<ChallengeRecordInfo>());
}

void KRIosAndroid::PXAsyncInviteChallenge(int targetUid, const char* manifesto, int stake,
                                          PXInviteChallengeGrant grant, PXInviteChallengeCompletion done) {
    // The manifesto is not part of the identity. A second challenge to the same player for the
    // same stake joins the pending one even if its manifesto differs, and the new text is not
    // sent.
    purchase(&Completions::inviteChallenge_,
             "challenge of " + std::to_string(targetUid) + " for " + std::to_string(stake) + " credits",
             [grant = std::move(grant)](const std::string& json) {
                 // settle runs the grant only for a successful answer, so ok is passed as a plain
                 // true. The grant reads its own record from the answer, apart from the one built
                 // for the completions.
                 if (grant) grant(recordFor<InviteChallengeInfo>(true, json));
             },
             std::move(done),
             [&](int id) { return bridge().PXAsyncInviteChallenge(id, targetUid, text(manifesto), stake); },
             InviteChallengeInfo());
}

void KRIosAndroid::PXAsyncAcceptChallenge(int challengeId, PXAcceptChallengeGrant grant,
                                          PXAcceptChallengeCompletion done) {
    // The challenge id alone names this purchase, so repeated taps on one challenge share a single
    // answer.
    purchase(&Completions::acceptChallenge_, "acceptance of challenge " + std::to_string(challengeId),
             [grant = std::move(grant)](const std::string& json) {
                 if (grant) grant(recordFor<AcceptChallengeInfo>(true, json));
             },
             std::move(done), [&](int id) { return bridge().PXAsyncAcceptChallenge(id, challengeId); },
             AcceptChallengeInfo());
}

void KRIosAndroid::PXAsyncSubmitScore(int score, PXSubmitScoreCompletion done) {
    // The trailing 0 stands in for the extra number that a real answer brings along with its
    // record.
    request(&Completions::submitScore_, std::move(done),
            [&](int id) { return bridge().PXAsyncSubmitScore(id, score); }, SubmitScoreInfo(), 0);
}

void KRIosAndroid::PXAsyncGetChallengeRecord(int challengeId, PXChallengeRecordCompletion done) {
    request(&Completions::challengeRecord_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetChallengeRecord(id, challengeId); },
            ChallengeRecordInfo());
}

void KRIosAndroid::PXAsyncGetRecommendedTargets(PXRecommendedTargetsCompletion done) {
    request(&Completions::recommendedTargets_, std::move(done),
            [](int id) { return bridge().PXAsyncGetRecommendedTargets(id); }, std::vector<RecommendedTargetInfo>());
}

void KRIosAndroid::PXShareToSocial(const char* imagePath, const char* content, const char* title,
                                   PXDoneCompletion done) {
    // No failure values are given, since this completion takes ok and nothing else.
    request(&Completions::shareToSocial_, std::move(done),
            [&](int id) { return bridge().PXShareToSocial(id, text(imagePath), text(content), text(title)); });
}

void KRIosAndroid::PXShareToOneSocial(const char* a, const char* b, const char* c, const char* d,
                                      PXDoneCompletion done) {
    request(&Completions::shareToOneSocial_, std::move(done),
            [&](int id) { return bridge().PXShareToOneSocial(id, text(a), text(b), text(c), text(d)); });
}

void KRIosAndroid::PXSharePicture(const char* channel, const char* imagePath, PXDoneCompletion done) {
    request(&Completions::sharePicture_, std::move(done),
            [&](int id) { return bridge().PXSharePicture(id, text(channel), text(imagePath)); });
}

void KRIosAndroid::PXAsyncGetRecommendGameList(int kind, PXRecommendGameListCompletion done) {
    request(&Completions::recommendGameList_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetRecommendGameList(id, kind); }, std::vector<RecommendGame>());
}

void KRIosAndroid::PXAsyncGetAD(const char* position, PXAdsDataCompletion done) {
    request(&Completions::getAD_, std::move(done),
            [&](int id) { return bridge().PXAsyncGetAD(id, text(position)); }, PXAdsData());
}

void KRIosAndroid::PXAsyncGetRemoteTime(PXRemoteTimeCompletion done) {
    request(&Completions::remoteTime_, std::move(done),
            [](int id) { return bridge().PXAsyncGetRemoteTime(id); }, RemoteTime());
}

void KRIosAndroid::PXAsyncLoadURLImage(const char* url, PXLoadURLImageCompletion done) {
    // A failure the facade gives itself names the URL asked for, as the platform's answers do.
    request(&Completions::loadURLImage_, std::move(done),
            [&](int id) { return bridge().PXAsyncLoadURLImage(id, text(url)); }, std::string(), text(url));
}

// ---- Answers -----------------------------------------------------------------------------------

void KRIosAndroid::PXAsyncOtherUserInfoCallback(int id, bool ok, const std::string& json) {
    // The JSON is copied into the task because the reference is good only during this call. The
    // record is built only if the completion is still registered, so a late answer costs no
    // parsing.
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::otherUserInfo_, id)) done(ok, recordFor<OtherUserInfo>(ok, json));
    });
}

namespace {
// The platform has taken the player's credits: what was granted for them must survive whatever
// happens next.
void keepGrant(bool ok, bool purchase) {
    // Only a successful purchase is flushed; failed answers and ids without a purchase entry skip
    // the write.
    if (ok && purchase) eng::UserDefaults::instance().flush();
}
}  // namespace

void KRIosAndroid::PXAsyncConsumeCreditCallback(int id, bool ok, const std::string& text) {
    postToGameThread([id, ok, text](KRIosAndroid& self) {
        // This must be looked up before settle, which erases the entry; asked afterwards, the
        // count would be 0 and the grant would not be flushed.
        const bool purchase = self.requests_.purchases().count(id) != 0;
        // settle is evaluated once, before the first pass, so the grant has run when the first
        // completion is called. Every request that joined gets the same ok.
        for (int answered : self.settle(id, ok, text))
            if (auto done = self.requests_.take(&Completions::consumeCredit_, answered)) done(ok);
        // Flushing comes last, so what the completions put into the defaults is saved together
        // with what the grant put there. It also happens when no completion was left to call.
        keepGrant(ok, purchase);
    });
}

void KRIosAndroid::PXAsyncSetUserKVCallback(int id, bool ok, const std::string& text) {
    postToGameThread([id, ok, text](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::setUserKV_, id)) done(ok, text);
    });
}

void KRIosAndroid::PXAsyncGetUserKVCallback(int id, bool ok, const std::string& text) {
    postToGameThread([id, ok, text](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::getUserKV_, id)) done(ok, text);
    });
}

namespace {
// Gives false for a failed or empty answer without reading it, and starts from false otherwise, so
// the completion gets a defined value in each case.
bool flagFor(bool ok, const std::string& json, const char* key) {
    bool flag = false;
    if (ok && !json.empty()) KRPlatformJson::readFlag(json, key, flag);
    return flag;
}
}  // namespace

void KRIosAndroid::PXAsyncIsUsedFreeReviveCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::isUsedFreeRevive_, id)) done(ok, flagFor(ok, json, "used"));
    });
}

void KRIosAndroid::PXAsyncMarkFreeReviveUsedCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        // The key differs from the one for asking whether the revive was used: "revive" here,
        // "used" there.
        if (auto done = self.requests_.take(&Completions::markFreeReviveUsed_, id)) done(ok, flagFor(ok, json, "revive"));
    });
}

void KRIosAndroid::PXAsyncRefreshUserBriefCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::refreshUserBrief_, id)) done(ok, recordFor<FreshUserBrief>(ok, json));
    });
}

namespace {
// Answers larger than this leave nothing kept behind them.
constexpr size_t kKeptRankAnswerBytes = size_t(256) << 10;

// The buffer of the last rank-list answer's copy, kept for the next answer: the largest answer
// is then copied from the answering thread to the game thread without a new allocation of its
// size each time. Any thread.
class KeptAnswerBuffer {
public:
    // Swapping leaves an empty buffer behind, so if two threads answer at once the second gets an
    // empty string and allocates its own instead of sharing memory.
    std::string take() {
        std::string buffer;
        std::lock_guard<std::mutex> lock(mutex_);
        buffer.swap(buffer_);
        return buffer;
    }
    void giveBack(std::string& buffer) {
        // The size check needs no lock, as the buffer still belongs to the caller. The limit is
        // 256 * 1024 = 262144 bytes of capacity; anything bigger is left to the caller to free.
        if (buffer.capacity() > kKeptRankAnswerBytes) return;
        std::lock_guard<std::mutex> lock(mutex_);
        // Only a larger buffer replaces the kept one: with 40 KB kept, one of 100 KB is swapped in
        // and the 40 KB goes back to the caller, while one of 20 KB changes nothing.
        if (buffer.capacity() > buffer_.capacity()) buffer_.swap(buffer);
    }

private:
    // Guards buffer_, which is taken on the answering thread and given back on the game thread.
    std::mutex mutex_;
    std::string buffer_;
};

KeptAnswerBuffer& keptRankAnswerBuffer() {
    // A function-local static is built on first use, and the language makes that safe when several
    // threads arrive together.
    static KeptAnswerBuffer kept;
    return kept;
}
}  // namespace

void KRIosAndroid::PXAsyncRankListCallback(int id, bool ok, bool flag, const std::string& json) {
    std::string answer = keptRankAnswerBuffer().take();
    // Assigning into the taken string reuses its capacity when the answer fits; a copy
    // construction would allocate anew.
    answer.assign(json);
    // The task must be mutable, because reading in place works on its own answer string and
    // giveBack may swap it.
    postToGameThread([id, ok, flag, answer = std::move(answer)](KRIosAndroid& self) mutable {
        auto done = self.requests_.take(&Completions::rankList_, id);
        if (done) {
            // The task's own copy of the answer is read in place (no second copy of the largest
            // answer) into the record of the last rank list read on this thread, whose users'
            // records are reused.
            thread_local RankInfo kept;
            static const RankInfo kNone;
            // A failed, empty or unreadable answer leaves read false, and the completion then gets
            // the shared empty record. Handing out kept would show it the users of an earlier
            // list.
            const bool read = ok && !answer.empty() && KRPlatformJson::readAnswerInPlaceReusing(answer, kept);
            // Both sides of the choice are lvalues, so no record is copied here. The next rank
            // list overwrites kept, so a completion must copy whatever it wants to hold on to.
            done(ok, flag, read ? kept : kNone);
            // After an answer of, say, 300 KB the record is replaced by a fresh one, so its memory
            // is not held until the next list. This must wait until the completion has returned,
            // since it reads kept.
            if (answer.size() > kKeptRankAnswerBytes) kept = RankInfo();
        }
        // This stands outside the check for a completion, so an answer that came too late still
        // returns its buffer.
        keptRankAnswerBuffer().giveBack(answer);
    });
}

void KRIosAndroid::PXAsyncDrawRankRewardCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::drawRankReward_, id)) done(ok, recordFor<AllRankingRewardInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRankingAwardCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::rankingAward_, id)) done(ok, recordFor<RankingAwardInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRankingBetterAwardCallback(int id, bool ok, bool flag, const std::string& json) {
    // The flag is handed to the completion unchanged, so it can tell a failed request from a
    // successful one that has no better award.
    postToGameThread([id, ok, flag, json](KRIosAndroid& self) {
        // Parsed only when both flags are set.
        if (auto done = self.requests_.take(&Completions::rankingBetterAward_, id))
            done(ok, flag, recordFor<RankingBetterAwardInfo>(ok && flag, json));
    });
}

void KRIosAndroid::PXAsyncTakeAwardsAndGetRankingListCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::takeAwardsAndRankingList_, id))
            done(ok, recordFor<AwardAndRankingList>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetChallengeRecordListCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::challengeRecordList_, id))
            done(ok, recordFor<std::vector<ChallengeRecordInfo>>(ok, json));
    });
}

void KRIosAndroid::PXAsyncInviteChallengeCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        const bool purchase = self.requests_.purchases().count(id) != 0;
        // The record is built once, before the loop, and shared by the original request and all
        // that joined it. The raw JSON still goes to settle for the grant.
        const InviteChallengeInfo info = recordFor<InviteChallengeInfo>(ok, json);
        for (int answered : self.settle(id, ok, json))
            if (auto done = self.requests_.take(&Completions::inviteChallenge_, answered)) done(ok, info);
        keepGrant(ok, purchase);
    });
}

void KRIosAndroid::PXAsyncAcceptChallengeCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        // As with the other purchases, the order is fixed: look up the entry, settle and grant,
        // call the completions, then flush.
        const bool purchase = self.requests_.purchases().count(id) != 0;
        const AcceptChallengeInfo info = recordFor<AcceptChallengeInfo>(ok, json);
        for (int answered : self.settle(id, ok, json))
            if (auto done = self.requests_.take(&Completions::acceptChallenge_, answered)) done(ok, info);
        keepGrant(ok, purchase);
    });
}

void KRIosAndroid::PXAsyncSubmitScoreCallback(int id, bool ok, const std::string& json, int extra) {
    postToGameThread([id, ok, json, extra](KRIosAndroid& self) {
        // The extra number comes beside the JSON and is passed on even when ok is false.
        if (auto done = self.requests_.take(&Completions::submitScore_, id)) done(ok, recordFor<SubmitScoreInfo>(ok, json), extra);
    });
}

void KRIosAndroid::PXAsyncGetChallengeRecordCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::challengeRecord_, id)) done(ok, recordFor<ChallengeRecordInfo>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRecommendedTargetsCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::recommendedTargets_, id))
            done(ok, recordFor<std::vector<RecommendedTargetInfo>>(ok, json));
    });
}

void KRIosAndroid::PXShareToSocialCallback(int id, bool ok) {
    // With no text in the answer, two plain values are all the task has to carry.
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::shareToSocial_, id)) done(ok);
    });
}

void KRIosAndroid::PXShareToOneSocialCallback(int id, bool ok) {
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::shareToOneSocial_, id)) done(ok);
    });
}

void KRIosAndroid::PXSharePictureCallback(int id, bool ok) {
    postToGameThread([id, ok](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::sharePicture_, id)) done(ok);
    });
}

void KRIosAndroid::PXAsyncGetRecommendGameListCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        // A list answer works like a single record: the template argument is the vector itself,
        // and a failure passes an empty one.
        if (auto done = self.requests_.take(&Completions::recommendGameList_, id))
            done(ok, recordFor<std::vector<RecommendGame>>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetADCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::getAD_, id)) done(ok, recordFor<PXAdsData>(ok, json));
    });
}

void KRIosAndroid::PXAsyncGetRemoteTimeCallback(int id, bool ok, const std::string& json) {
    postToGameThread([id, ok, json](KRIosAndroid& self) {
        if (auto done = self.requests_.take(&Completions::remoteTime_, id)) done(ok, recordFor<RemoteTime>(ok, json));
    });
}

void KRIosAndroid::PXAsyncLoadURLImageCallback(int id, bool ok, const std::string& localPath,
                                               const std::string& url) {
    postToGameThread([id, ok, localPath, url](KRIosAndroid& self) {
        // The URL comes from the answer, not from the stored request, so the completion can match
        // the image to what it asked for without keeping state.
        if (auto done = self.requests_.take(&Completions::loadURLImage_, id)) done(ok, localPath, url);
    });
}
