/*
 * Lists the request kinds of the platform facade as a table, so that one test body can run the
 * same checks over each of them. A row is used in two halves: request calls KRIosAndroid with
 * fixed sample arguments and a completion that raises a flag, then answer calls the matching
 * callback on KRAndroidCpp with the id of that request. Between the halves a test can compare what
 * was sent with javaMethod and args. The samples stand both in args and in the request lambda, so
 * the two have to be changed together.
 */
#pragma once
// Every asynchronous request kind of the facade, with the Java method and arguments it sends and
// an answer Java could give it.
#include <functional>
#include <string>
#include <vector>

#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"

using Args = std::vector<std::string>;

// One request kind: how to issue it (the completion sets `called`), the Java method and the
// arguments after the id it must send, and how Java answers it.
struct RequestKind {
    // An expected value written out by hand, not derived from the C++ method name. The rows point
    // it at string literals, which live as long as the program, so a copied row keeps a valid
    // pointer.
    const char* javaMethod;
    // Expected arguments in sending order, as text: the number 77 given to PXAsyncOtherUserInfo is
    // expected as "77". The list is empty for a request that sends nothing after its id, and a
    // nullptr passed by a request has no entry here.
    Args args;
    // The completion keeps a reference to the caller's flag, so the flag must live until the
    // completion can no longer run. The completions ignore their arguments: a raised flag shows
    // that the completion ran, not what it was told.
    std::function<void(KRIosAndroid&, bool& called)> request;
    // The id is a parameter because the table is built before a request has been issued. Each row
    // answers with success, so a test of failed answers has to make its own callback calls.
    std::function<void(KRAndroidCpp&, int id)> answer;
};

// Builds a new table on each call, so a test may change its copy without affecting another. A new
// kind needs one row whose four parts describe the same request. The function is inline so that
// several test files can include this header without duplicate definitions.
inline std::vector<RequestKind> allKinds() {
    // The smallest JSON object and array. The answer lambdas capture them by value because these
    // locals are gone by the time a row is used.
    const std::string obj = "{}", arr = "[]";
    return {
        {"PXAsyncOtherUserInfo", {"77"},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncOtherUserInfo(77, [&c](bool, const OtherUserInfo&) { c = true; }); },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncOtherUserInfoCallback(id, true, obj); }},
        {"PXAsyncConsumeCredit", {"5", "revive"},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncConsumeCredit(5, "revive", nullptr, [&c](bool) { c = true; }); },
         [](KRAndroidCpp& j, int id) { j.PXAsyncConsumeCreditCallback(id, true, ""); }},
        {"PXAsyncSetUserKV", {"k", "v"},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncSetUserKV("k", "v", [&c](bool, const std::string&) { c = true; }); },
         [](KRAndroidCpp& j, int id) { j.PXAsyncSetUserKVCallback(id, true, ""); }},
        {"PXAsyncGetUserKV", {"k"},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncGetUserKV("k", [&c](bool, const std::string&) { c = true; }); },
         [](KRAndroidCpp& j, int id) { j.PXAsyncGetUserKVCallback(id, true, ""); }},
        {"PXAsyncIsUsedFreeRevive", {},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncIsUsedFreeRevive([&c](bool, bool) { c = true; }); },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncIsUsedFreeReviveCallback(id, true, obj); }},
        {"PXAsyncMarkFreeReviveUsed", {},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncMarkFreeReviveUsed([&c](bool, bool) { c = true; }); },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncMarkFreeReviveUsedCallback(id, true, obj); }},
        {"PXAsyncRefreshUserBrief", {},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncRefreshUserBrief([&c](bool, const FreshUserBrief&) { c = true; }); },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncRefreshUserBriefCallback(id, true, obj); }},
        {"PXAsyncRankList", {},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncRankList([&c](bool, bool, const RankInfo&) { c = true; }); },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncRankListCallback(id, true, false, obj); }},
        {"PXAsyncDrawRankReward", {},
         [](KRIosAndroid& px, bool& c) {
             // The completion takes a single AllRankingRewardInfo, yet the answer given is a JSON
             // array, so the choice between obj and arr does not simply follow from the
             // completion's type.
             px.PXAsyncDrawRankReward([&c](bool, const AllRankingRewardInfo&) { c = true; });
         },
         [arr](KRAndroidCpp& j, int id) { j.PXAsyncDrawRankRewardCallback(id, true, arr); }},
        {"PXAsyncGetRankingAward", {"3"},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncGetRankingAward(3, [&c](bool, const RankingAwardInfo&) { c = true; }); },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncGetRankingAwardCallback(id, true, obj); }},
        {"PXAsyncGetRankingBetterAward", {"4"},
         [](KRIosAndroid& px, bool& c) {
             // Two flags come before the record, and the answer passes two after the id to match.
             // PXAsyncRankList has the same form but answers false for the second flag.
             px.PXAsyncGetRankingBetterAward(4, [&c](bool, bool, const RankingBetterAwardInfo&) { c = true; });
         },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncGetRankingBetterAwardCallback(id, true, true, obj); }},
        {"PXAsyncTakeAwardsAndGetRankingList", {},
         [](KRIosAndroid& px, bool& c) {
             px.PXAsyncTakeAwardsAndGetRankingList([&c](bool, const AwardAndRankingList&) { c = true; });
         },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncTakeAwardsAndGetRankingListCallback(id, true, obj); }},
        {"PXAsyncGetChallengeRecordList", {},
         [](KRIosAndroid& px, bool& c) {
             px.PXAsyncGetChallengeRecordList([&c](bool, const std::vector<ChallengeRecordInfo>&) { c = true; });
         },
         [arr](KRAndroidCpp& j, int id) { j.PXAsyncGetChallengeRecordListCallback(id, true, arr); }},
        {"PXAsyncIntiveChallenge", {"12", "beat me", "30"},
         [](KRIosAndroid& px, bool& c) {
             // The Java method string of this row and the C++ request name differ in spelling, so
             // neither can be derived from the other. The nullptr is not sent: three arguments are
             // expected, 12, the text and 30.
             px.PXAsyncInviteChallenge(12, "beat me", 30, nullptr, [&c](bool, const InviteChallengeInfo&) { c = true; });
         },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncInviteChallengeCallback(id, true, obj); }},
        {"PXAsyncAcceptChallenge", {"8"},
         [](KRIosAndroid& px, bool& c) {
             px.PXAsyncAcceptChallenge(8, nullptr, [&c](bool, const AcceptChallengeInfo&) { c = true; });
         },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncAcceptChallengeCallback(id, true, obj); }},
        {"PXAsyncSubmitScore", {"321"},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncSubmitScore(321, [&c](bool, const SubmitScoreInfo&, int) { c = true; }); },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncSubmitScoreCallback(id, true, obj, 0); }},
        {"PXAsyncGetChallengeRecord", {"9"},
         [](KRIosAndroid& px, bool& c) {
             px.PXAsyncGetChallengeRecord(9, [&c](bool, const ChallengeRecordInfo&) { c = true; });
         },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncGetChallengeRecordCallback(id, true, obj); }},
        {"PXAsyncGetRecommendedTargets", {},
         [](KRIosAndroid& px, bool& c) {
             px.PXAsyncGetRecommendedTargets([&c](bool, const std::vector<RecommendedTargetInfo>&) { c = true; });
         },
         [arr](KRAndroidCpp& j, int id) { j.PXAsyncGetRecommendedTargetsCallback(id, true, arr); }},
        {"PXShareToSocial", {"/tmp/a.png", "content", "title"},
         [](KRIosAndroid& px, bool& c) { px.PXShareToSocial("/tmp/a.png", "content", "title", [&c](bool) { c = true; }); },
         [](KRAndroidCpp& j, int id) { j.PXShareToSocialCallback(id, true); }},
        {"PXShareToOneSocial", {"a", "b", "c", "d"},
         [](KRIosAndroid& px, bool& c) { px.PXShareToOneSocial("a", "b", "c", "d", [&c](bool) { c = true; }); },
         [](KRAndroidCpp& j, int id) { j.PXShareToOneSocialCallback(id, true); }},
        {"PXSharePicture", {"default", "/tmp/b.png"},
         [](KRIosAndroid& px, bool& c) { px.PXSharePicture("default", "/tmp/b.png", [&c](bool) { c = true; }); },
         [](KRAndroidCpp& j, int id) { j.PXSharePictureCallback(id, true); }},
        {"PXAsyncGetRecommendGameList", {"1"},
         [](KRIosAndroid& px, bool& c) {
             px.PXAsyncGetRecommendGameList(1, [&c](bool, const std::vector<RecommendGame>&) { c = true; });
         },
         [arr](KRAndroidCpp& j, int id) { j.PXAsyncGetRecommendGameListCallback(id, true, arr); }},
        {"PXAsyncGetAD", {"platform1"},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncGetAD("platform1", [&c](bool, const PXAdsData&) { c = true; }); },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncGetADCallback(id, true, obj); }},
        {"PXAsyncGetRemoteTime", {},
         [](KRIosAndroid& px, bool& c) { px.PXAsyncGetRemoteTime([&c](bool, const RemoteTime&) { c = true; }); },
         [obj](KRAndroidCpp& j, int id) { j.PXAsyncGetRemoteTimeCallback(id, true, obj); }},
        {"PXAsyncLoadURLImage", {"http://x/y.png"},
         [](KRIosAndroid& px, bool& c) {
             // The same URL stands in args, in this call and at the end of the answer, which keeps
             // the row describing one request.
             px.PXAsyncLoadURLImage("http://x/y.png",
                                    [&c](bool, const std::string&, const std::string&) { c = true; });
         },
         [](KRAndroidCpp& j, int id) { j.PXAsyncLoadURLImageCallback(id, true, "/p", "http://x/y.png"); }},
    };
}

