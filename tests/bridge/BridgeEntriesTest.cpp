// Every native entry point, called by Java through the JVM, reaches the facade (or the ad
// helper) with its values; the answer arrives on the game thread.
#include <jni.h>

#include <functional>
#include <string>
#include <vector>

#include "events/KRRefValue.h"
#include "platform/KRAndroidCpp.h"
#include "tests/bridge/BridgeTestFixture.h"

extern "C" {
// Declared so that a test can call it directly with boolean bytes of its choice. With C linkage
// the linker matches the name alone, so these parameter types have to be kept equal to the
// definition's by hand.
JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncRankListCallback(JNIEnv*, jobject, jint,
                                                                                        jboolean, jboolean, jstring);
JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXShareToSocialResult(JNIEnv*, jobject, jint,
                                                                                      jboolean);
}

namespace {

using bridgetest::ActivityDouble;
using Seen = std::string;

// A jvalue is a union without a record of which member was set. The JVM reads the member that the
// signature names, so each helper must stand where its letter does: I() for "I", Z() for "Z".
jvalue I(int v) {
    jvalue j;
    j.i = v;
    return j;
}
// A null String (jvalue{} sets only the union's first byte).
jvalue nullText() {
    jvalue j;
    j.l = nullptr;
    return j;
}
jvalue Z(bool v) {
    jvalue j;
    j.z = v ? JNI_TRUE : JNI_FALSE;
    return j;
}

// One answer entry point together with the request that waits for it. The row's position decides
// the request id: ids count up from 1 in the order of issue, so the row at index 0 is answered as
// 1 and the one at index 24 as 25.
struct Entry {
    const char* name;
    // In JNI form: "(IZLjava/lang/String;)V" takes an int, a boolean and a String and returns
    // nothing. The list from args must hold one value for each parameter, in this order.
    const char* signature;
    // Issues the request whose answer this entry carries; its completion writes what it got.
    std::function<void(KRIosAndroid&, Seen&)> request;
    // The entry's Java arguments for request id `id` (texts through `S`).
    std::function<std::vector<jvalue>(const std::function<jvalue(const char*)>& S, int id)> args;
    // What the completion writes: T or F for each flag, then a value picked from the answer.
    // "TT60" is ok, the second flag and timeToWeekly 60. The three sharing rows put a letter of
    // their own in front, as in "sT".
    Seen expected;
};

std::string b(bool v) { return v ? "T" : "F"; }

// The completions keep a reference to the text they write into, so the caller must leave its slots
// in place until the answers have been delivered.
std::vector<Entry> answerEntries() {
    return {
        {"PXAsyncOtherUserInfoCallBack", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncOtherUserInfo(1, [&s](bool ok, const OtherUserInfo& i) { s = b(ok) + i.name; });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"name":"Ann"})")}; }, "TAnn"},
        {"PXAsyncConsumeCreditCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) { p.PXAsyncConsumeCredit(1, "r", nullptr, [&s](bool ok) { s = b(ok); }); },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(false), S("x")}; }, "F"},
        {"PXAsyncSetUserKVCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             // The text here is handed over as it is, not parsed as JSON, and its last character
             // lies outside ASCII to test the conversion from Java.
             p.PXAsyncSetUserKV("k", "v", [&s](bool ok, const std::string& t) { s = b(ok) + t; });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S("set\u00e9")}; }, "Tset\u00e9"},
        {"PXAsyncGetUserKVCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             // The entry is given a null String, which must arrive as an empty text. The brackets
             // make that visible: "T[]".
             p.PXAsyncGetUserKV("k", [&s](bool ok, const std::string& t) { s = b(ok) + "[" + t + "]"; });
         },
         [](auto&, int id) { return std::vector<jvalue>{I(id), Z(true), nullText()}; }, "T[]"},
        {"PXAsyncIsUsedFreeReviveCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) { p.PXAsyncIsUsedFreeRevive([&s](bool ok, bool u) { s = b(ok) + b(u); }); },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"used":true})")}; }, "TT"},
        {"PXAsyncMarkFreeReviveUsedCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) { p.PXAsyncMarkFreeReviveUsed([&s](bool ok, bool r) { s = b(ok) + b(r); }); },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"revive":true})")}; }, "TT"},
        {"PXAsyncRefreshUserBriefCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncRefreshUserBrief([&s](bool ok, const FreshUserBrief& f) { s = b(ok) + std::to_string(f.credit); });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"credit":12})")}; }, "T12"},
        {"PXAsyncRankListCallback", "(IZZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncRankList([&s](bool ok, bool f, const RankInfo& r) { s = b(ok) + b(f) + std::to_string(r.timeToWeekly); });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), Z(true), S(R"({"timeToWeekly":60})")}; },
         "TT60"},
        {"PXAsyncDrawRankRewardCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             // The answer is an array whose category chooses the field: the element with category
             // 1 and rank 4 ends up in dailyRank, giving "T4".
             p.PXAsyncDrawRankReward(
                 [&s](bool ok, const AllRankingRewardInfo& r) { s = b(ok) + std::to_string(r.dailyRank); });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"([{"category":1,"rank":4}])")}; }, "T4"},
        {"PXAsyncGetRankingAwardCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncGetRankingAward(1, [&s](bool ok, const RankingAwardInfo& r) { s = b(ok) + std::to_string(r.hour); });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"rewardTime":{"hour":21}})")}; },
         "T21"},
        {"PXAsyncGetRankingBetterAwardCallback", "(IZZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             // The nested "daily" object is flattened: its ranking 3 is read from dailyRanking,
             // after the two flags, giving "TT3".
             p.PXAsyncGetRankingBetterAward(1, [&s](bool ok, bool f, const RankingBetterAwardInfo& r) {
                 s = b(ok) + b(f) + std::to_string(r.dailyRanking);
             });
         },
         [](auto& S, int id) {
             return std::vector<jvalue>{I(id), Z(true), Z(true), S(R"({"daily":{"ranking":3}})")};
         },
         "TT3"},
        {"PXAsyncTakeAwardsAndGetRankingListCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncTakeAwardsAndGetRankingList(
                 [&s](bool ok, const AwardAndRankingList& a) { s = b(ok) + std::to_string(a.timeToWeekly); });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"timeToWeekly":5})")}; }, "T5"},
        {"PXAsyncGetChallengeRecordListCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             // Two empty objects still count as two records, so the expected text is "T2".
             p.PXAsyncGetChallengeRecordList(
                 [&s](bool ok, const std::vector<ChallengeRecordInfo>& l) { s = b(ok) + std::to_string(l.size()); });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S("[{},{}]")}; }, "T2"},
        {"PXAsyncIntiveChallengeCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncInviteChallenge(1, "m", 2, nullptr, [&s](bool ok, const InviteChallengeInfo& i) {
                 s = b(ok) + std::to_string(i.challengeId);
             });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"challengeId":88})")}; }, "T88"},
        {"PXAsyncAcceptChallengeCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncAcceptChallenge(1, nullptr, [&s](bool ok, const AcceptChallengeInfo& a) { s = b(ok) + std::to_string(a.credit); });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"credit":9})")}; }, "T9"},
        {"PXAsyncSubmitScoreCallback", "(IZLjava/lang/String;I)V",
         [](KRIosAndroid& p, Seen& s) {
             // This entry has an int after the String, which reaches the completion beside the
             // parsed info. The value -7 shows that the sign survives.
             p.PXAsyncSubmitScore(1, [&s](bool ok, const SubmitScoreInfo& i, int extra) {
                 s = b(ok) + b(i.win) + std::to_string(extra);
             });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"win":true})"), I(-7)}; }, "TT-7"},
        {"PXAsyncGetChallengeRecordCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncGetChallengeRecord(1, [&s](bool ok, const ChallengeRecordInfo& r) { s = b(ok) + r.nickname; });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"nickname":"Zed"})")}; }, "TZed"},
        {"PXAsyncGetRecommendedTargetsCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             // The test for an empty list turns an answer without targets into a plain "T" and a
             // failed comparison, instead of a read past the end of the vector.
             p.PXAsyncGetRecommendedTargets([&s](bool ok, const std::vector<RecommendedTargetInfo>& l) {
                 s = b(ok) + (l.empty() ? "" : l[0].nickname);
             });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"([{"nickname":"Y"}])")}; }, "TY"},
        {"PXShareToSocialResult", "(IZ)V",
         [](KRIosAndroid& p, Seen& s) { p.PXShareToSocial("i", "c", "t", [&s](bool ok) { s = "s" + b(ok); }); },
         [](auto&, int id) { return std::vector<jvalue>{I(id), Z(true)}; }, "sT"},
        {"PXShareToOneSocialCallback", "(IZ)V",
         [](KRIosAndroid& p, Seen& s) { p.PXShareToOneSocial("a", "b", "c", "d", [&s](bool ok) { s = "o" + b(ok); }); },
         [](auto&, int id) { return std::vector<jvalue>{I(id), Z(true)}; }, "oT"},
        {"PXSharePictureCallback", "(IZ)V",
         [](KRIosAndroid& p, Seen& s) { p.PXSharePicture("default", "i", [&s](bool ok) { s = "p" + b(ok); }); },
         [](auto&, int id) { return std::vector<jvalue>{I(id), Z(false)}; }, "pF"},
        {"PXAsyncGetRecommendGameListCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncGetRecommendGameList(1, [&s](bool ok, const std::vector<RecommendGame>& l) {
                 s = b(ok) + (l.empty() ? "" : l[0].url);
             });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"([{"url":"U"}])")}; }, "TU"},
        {"PXAsyncGetADCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncGetAD("game1", [&s](bool ok, const PXAdsData& d) { s = b(ok) + std::to_string(d.platforms.size()); });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"platforms":[{}]})")}; }, "T1"},
        {"PXAsyncLoadURLImageCallback", "(IZLjava/lang/String;Ljava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             // The bar separates path from url, so the null url shows as nothing after it:
             // "T/p.png|".
             p.PXAsyncLoadURLImage("u", [&s](bool ok, const std::string& path, const std::string& url) {
                 s = b(ok) + path + "|" + url;
             });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S("/p.png"), nullText()}; }, "T/p.png|"},
        {"PXAsyncGetRemoteTimeCallback", "(IZLjava/lang/String;)V",
         [](KRIosAndroid& p, Seen& s) {
             p.PXAsyncGetRemoteTime([&s](bool ok, const RemoteTime& t) { s = b(ok) + std::to_string(t.delay); });
         },
         [](auto& S, int id) { return std::vector<jvalue>{I(id), Z(true), S(R"({"delay":3})")}; }, "T3"},
    };
}

// Records the payload of one event as text.
class EventText {
public:
    // The listener captures this, so the object must stay at its address for as long as it is
    // registered. The test keeps each one as a local variable for that reason.
    EventText(const std::string& name, std::function<std::string(void*)> describe) : name_(name) {
        eng::Director::instance().eventDispatcher().addCustomEventListener(
            name, [this, describe](eng::EventCustom* e) { seen += describe(e->getUserData()) + ";"; });
    }
    // Without this the dispatcher would keep a listener pointing to a dead object. Removal goes by
    // event name alone, so use one EventText for an event name at a time.
    ~EventText() { eng::Director::instance().eventDispatcher().removeCustomEventListeners(name_); }
    // Each event ends with a semicolon, so the number of events can be read off as well: two of
    // them give "[a];[b];".
    std::string seen;

private:
    std::string name_;
};

// For events that must come without a payload. It looks at the pointer alone, so a stray payload
// of whatever type is reported without being read.
std::string none(void* p) { return p ? "payload" : "none"; }
// The pointer carries no type, so the describer chosen for an event must match the class of its
// payload; the cast checks nothing.
std::string asInt(void* p) { return p ? std::to_string(static_cast<KRIntValue*>(p)->getRefValue()) : "null"; }
// The brackets tell an empty text, "[]", from a missing payload, "null".
std::string asText(void* p) { return p ? "[" + static_cast<KRStringValue*>(p)->getRefValue() + "]" : "null"; }
std::string asMap(void* p) {
    if (!p) return "null";
    std::string out;
    // Integers are printed from asInt() and other values from asString(). The expected texts
    // depend on the order in which the map is walked, such as challengeId before type.
    for (const auto& [k, v] : static_cast<KRVariantValue*>(p)->getRefValue().asValueMap())
        out += k + "=" + (v.getType() == eng::Value::Type::Integer ? std::to_string(v.asInt()) : v.asString()) + ",";
    return out;
}

}  // namespace

TEST_F(BridgeTest, EveryAnswerEntryPointReachesItsCompletionWithItsValues) {
    const std::vector<Entry> entries = answerEntries();
    ASSERT_EQ(entries.size(), 25u);
    // Sized before the first request because each completion holds a reference to its element;
    // growing the vector later would leave those references dangling.
    std::vector<Seen> seen(entries.size());
    // All 25 requests are waiting before the first answer comes, so an answer has to find its own
    // request by id and not simply the latest one.
    for (size_t i = 0; i < entries.size(); ++i) entries[i].request(*KRIosAndroid::GetInstance(), seen[i]);
    auto S = [this](const char* text) {
        jvalue j;
        j.l = activity.javaString(text);
        return j;
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        // Index 0 becomes id 1, the id given to the first request. Issuing another request before
        // the loop above would shift all of them.
        activity.callNative(entries[i].name, entries[i].signature, entries[i].args(S, int(i) + 1));
        // Stops at the first failure, because with an exception pending the next calls into the
        // JVM would be invalid.
        ASSERT_FALSE(activity.env()->ExceptionCheck()) << entries[i].name;
    }
    // The entries were called on this very thread, and still no completion may run before step()
    // does.
    for (const Seen& s : seen) EXPECT_TRUE(s.empty()) << "before the game thread ran";
    step();
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(seen[i], entries[i].expected) << entries[i].name;
    // An answer must also remove its request; one left behind would still be waiting for its
    // timeout.
    EXPECT_EQ(KRIosAndroid::GetInstance()->pendingRequestCount(), 0u);
}

// All listeners are registered before the first notice is sent, and one step() then delivers the
// lot. The payloads are compared as text.
TEST_F(BridgeTest, EveryNoticeEntryPointBecomesItsEvent) {
    EventText closeCenter("Event_ClosePXUserCenter", none);
    EventText login("Event_LoginStateChanged", asInt);
    EventText credit("Event_PXCreditChange", asInt);
    EventText lbs("Event_CloseLBSByChallenge", asInt);
    EventText shake("Event_PXShakeFindUser", asText);
    EventText accepted("Event_PXDefaultPageAcceptedChallenge", asMap);
    EventText invited("Event_PXDefaultPageInvitedChallenge", asMap);
    EventText push("Event_PushReceive", asMap);
    EventText mission("Event_PXAcceptMission", none);
    EventText ads("Event_ADSBack", asText);
    auto S = [this](const char* text) {
        jvalue j;
        j.l = activity.javaString(text);
        return j;
    };
    activity.callNative("PXEventCloseUserCenter", "()V", {});
    activity.callNative("PXEventLoginStateChanged", "(I)V", {I(3)});
    activity.callNative("PXEventCreditChanged", "(I)V", {I(450)});
    activity.callNative("PXEventCloseLBSByChallenge", "(I)V", {I(-2)});
    activity.callNative("PXEventShakeFindUser", "(Ljava/lang/String;)V", {S("found \u4e2d")});
    // A null String still carries a payload, an empty text, so the second event adds "[];" and not
    // "null;".
    activity.callNative("PXEventShakeFindUser", "(Ljava/lang/String;)V", {nullText()});
    // The JSON keys are renamed on the way: credit becomes nCredit and remainingTime becomes
    // nRemainingTime.
    activity.callNative("PXEventDefaultPageAcceptedChallenge", "(Ljava/lang/String;)V",
                        {S(R"({"credit":5,"remainingTime":6})")});
    // Fields absent from the JSON arrive as 0: with challengeId alone, nCredit and nRemainingTime
    // are both 0 in the event.
    activity.callNative("PXEventDefaultPageInvitedChallenge", "(Ljava/lang/String;)V", {S(R"({"challengeId":1})")});
    activity.callNative("PXEventReceivePush", "(Ljava/lang/String;Ljava/lang/String;)V", {S("challenge"), S("42")});
    // Two nulls still produce an event, with an empty map. It adds nothing but its semicolon,
    // hence the two at the end of the expected push text.
    activity.callNative("PXEventReceivePush", "(Ljava/lang/String;Ljava/lang/String;)V", {nullText(), nullText()});
    activity.callNative("PXEventAcceptMission", "()V", {});
    activity.callNative("ADSEventBack", "(Ljava/lang/String;)V", {S("ReadyVungleVedio")});
    ASSERT_FALSE(activity.env()->ExceptionCheck());
    EXPECT_TRUE(login.seen.empty());
    step();
    EXPECT_EQ(closeCenter.seen, "none;");
    EXPECT_EQ(login.seen, "3;");
    EXPECT_EQ(credit.seen, "450;");
    EXPECT_EQ(lbs.seen, "-2;");
    EXPECT_EQ(shake.seen, "[found \u4e2d];[];");
    EXPECT_EQ(accepted.seen, "nCredit=5,nRemainingTime=6,;");
    EXPECT_EQ(invited.seen, "nChallengeId=1,nCredit=0,nRemainingTime=0,;");
    EXPECT_EQ(push.seen, "challengeId=42,type=challenge,;;");
    EXPECT_EQ(mission.seen, "none;");
    EXPECT_EQ(ads.seen, "[ReadyVungleVedio];");
}

TEST_F(BridgeTest, AnyNonZeroBooleanIsTrue) {
    std::string seen;
    // The first request of this test, so it has id 1; the sharing request after it has id 2. The
    // direct calls below name these ids.
    KRIosAndroid::GetInstance()->PXAsyncRankList(
        [&](bool ok, bool flag, const RankInfo&) { seen += std::string(ok ? "T" : "F") + (flag ? "T" : "F"); });
    KRIosAndroid::GetInstance()->PXShareToSocial("i", "c", "t", [&](bool ok) { seen += ok ? "T" : "F"; });
    // A jboolean is an unsigned byte. Neither 2 nor 255 equals JNI_TRUE, which is 1, so comparing
    // with JNI_TRUE would read both flags as false. Calling the C function directly lets such
    // bytes through to it.
    Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncRankListCallback(activity.env(), nullptr, 1, 2, 255, nullptr);
    // 0x80 has just the top bit set, so a test of the lowest bit would read it as false.
    Java_com_mintleaf_PocketLeap_AppActivity_PXShareToSocialResult(activity.env(), nullptr, 2, 0x80);
    step();
    // Two letters from the rank list, ok and flag, then one from the share.
    EXPECT_EQ(seen, "TTT");
}

TEST_F(BridgeTest, AnswersFromAJavaThreadArriveOnTheGameThread) {
    int timeToWeekly = 0;
    KRIosAndroid::GetInstance()->PXAsyncRankList([&](bool, bool, const RankInfo& r) { timeToWeekly = r.timeToWeekly; });
    // Id 1 is the request just made, the first in this test.
    activity.answerRankListFromJavaThread(1, R"({"timeToWeekly":77})");
    // The answer has been handed over but its completion is still waiting. Reading the variable
    // here without a lock relies on that: the completion writes it on this thread, within step().
    EXPECT_EQ(timeToWeekly, 0);
    step();
    EXPECT_EQ(timeToWeekly, 77);
}
