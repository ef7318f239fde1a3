// Every call into Java reaches the double's method of that name and signature with its
// arguments in order, and its result comes back; with no activity every call returns its
// default and Java sees nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/jni/Jni.h"
#include "platform/KRAndroidCpp.h"
#include "platform/jni/KRJavaCall.h"
#include "tests/bridge/BridgeTestFixture.h"

namespace {

// The order matters as well as the names: the test without an activity uses the value as an index
// into its array of defaults. Void is 0, Bool 1, Int 2 and Text 3, so a kind added or moved here
// needs the same change in that array and a case in the switch of the first test.
enum class Kind { Void, Bool, Int, Text };

// One row of the table: a C++ call with its arguments already filled in, and what the Java side
// must see of it. Both tests walk the same rows, one with an activity and one without, so a row
// must hold nothing that is true in only one of the two situations.
struct BridgeCall {
    // The answer is scripted under this name, so it has to be spelled as Java spells it, even
    // where the C++ function differs: JniPXAsyncInviteChallenge calls PXAsyncIntiveChallenge. It
    // also labels a failed check.
    const char* javaMethod;
    // Describes what the Java method returns, not the C++ function. JniPXAsyncRankList returns
    // whether the call was made, yet its row is Void because Java hands nothing back.
    Kind kind;
    // Turning each result into text lets one vector hold calls with different return types and
    // lets a single comparison serve them all. Nothing runs while the table is built; the call is
    // made when a test invokes this.
    std::function<std::string()> call;  // the result as text ("" for void)
    // The method name, then the arguments in brackets, joined by commas without spaces: 100 and
    // 101 give "PXAsyncOtherUserInfo(100,101)". The comparison is exact, so a swapped, dropped or
    // altered argument shows as a different text.
    std::string recorded;               // what the double records
};

std::string str(bool b) { return b ? "true" : "false"; }
// Adapts a call without a Java result to the row's signature. The empty string it gives equals
// what both tests expect for Void, so those rows need no special case. A value returned by the C++
// function is dropped by the lambda passed in.
std::function<std::string()> done(std::function<void()> f) {
    // The copy of f is needed: the returned closure runs long after this function's parameter is
    // gone.
    return [f] {
        f();
        return std::string();
    };
}

// Argument values tell their own position. Integers are 100 plus the position counted from zero
// and texts are "s" plus the position, so PXRepeatedPush gets s0, s1, 102, 103, true, s5. Two
// swapped arguments of one type therefore change the record. The characters after the digit lie
// outside ASCII, so a text converted wrongly on its way to Java is noticed too. A row added or
// removed here also changes the count asserted in the first test.
std::vector<BridgeCall> allCalls() {
    return {
        {"PXVersionSting", Kind::Text, [] { return JniPXGetVersionString(); }, "PXVersionSting()"},
        {"PXOnGameLoaded", Kind::Void, done([] { JniPXOnGameLoaded(); }), "PXOnGameLoaded()"},
        {"PXShowUserCenter", Kind::Void, done([] { JniPXShowUserCenter(); }), "PXShowUserCenter()"},
        {"PXHideUserCenter", Kind::Void, done([] { JniPXHideUserCenter(); }), "PXHideUserCenter()"},
        {"PXIsGuestLoggin", Kind::Bool, [] { return str(JniPXIsGuestLoggin()); }, "PXIsGuestLoggin()"},
        {"PXIsAccountLoggin", Kind::Bool, [] { return str(JniPXIsAccountLoggin()); }, "PXIsAccountLoggin()"},
        {"PXLogout", Kind::Void, done([] { JniPXLogOut(); }), "PXLogout()"},
        {"PXShowLoginLayer", Kind::Void, done([] { JniPXShowLoginLayer(); }), "PXShowLoginLayer()"},
        {"PXHideLoginLayer", Kind::Void, done([] { JniPXHideLoginLayer(); }), "PXHideLoginLayer()"},
        {"PXShowRegisterLayer", Kind::Void, done([] { JniPXShowRegisterLayer(); }), "PXShowRegisterLayer()"},
        {"PXHideRegisterLayer", Kind::Void, done([] { JniPXHideRegisterLayer(); }), "PXHideRegisterLayer()"},
        {"PXShowRankList", Kind::Void, done([] { JniPXShowRankList(); }), "PXShowRankList()"},
        {"PXHideRankList", Kind::Void, done([] { JniPXHideRankList(); }), "PXHideRankList()"},
        {"PXShowChallengeBox", Kind::Void, done([] { JniPXShowChallengeBox(); }), "PXShowChallengeBox()"},
        {"PXHideChallengeBox", Kind::Void, done([] { JniPXHideChallengeBox(); }), "PXHideChallengeBox()"},
        {"PXGetMyUserDetailInfo", Kind::Text, [] { return JniPXGetMyUserDetailInfo(); }, "PXGetMyUserDetailInfo()"},
        {"PXAsyncOtherUserInfo", Kind::Void, done([] { JniPXAsyncOtherUserInfo(100, 101); }),
         "PXAsyncOtherUserInfo(100,101)"},
        {"PXGetCurrentCredit", Kind::Int, [] { return std::to_string(JniPXGetCurrentCredit()); },
         "PXGetCurrentCredit()"},
        {"PXAsyncConsumeCredit", Kind::Void, done([] { JniPXAsyncConsumeCredit(100, 101, "s2·中"); }),
         "PXAsyncConsumeCredit(100,101,s2·中)"},
        {"PXAsyncSetUserKV", Kind::Void, done([] { JniPXAsyncSetUserKV(100, "s1·中", "s2·中"); }),
         "PXAsyncSetUserKV(100,s1·中,s2·中)"},
        {"PXAsyncGetUserKV", Kind::Void, done([] { JniPXAsyncGetUserKV(100, "s1·中"); }),
         "PXAsyncGetUserKV(100,s1·中)"},
        {"PXAsyncIsUsedFreeRevive", Kind::Void, done([] { JniPXAsyncIsUsedFreeRevive(100); }),
         "PXAsyncIsUsedFreeRevive(100)"},
        {"PXAsyncMarkFreeReviveUsed", Kind::Void, done([] { JniPXAsyncMarkFreeReviveUsed(100); }),
         "PXAsyncMarkFreeReviveUsed(100)"},
        {"PXAsyncRefreshUserBrief", Kind::Void, done([] { JniPXAsyncRefreshUserBrief(100); }),
         "PXAsyncRefreshUserBrief(100)"},
        {"PXIsRankingOpened", Kind::Bool, [] { return str(JniPXIsRankingOpened()); }, "PXIsRankingOpened()"},
        {"PXAsyncRankList", Kind::Void, done([] { JniPXAsyncRankList(100); }), "PXAsyncRankList(100)"},
        {"PXHasUnclaimeRankingReward", Kind::Bool, [] { return str(JniPXHasUnclaimeRankingReward()); },
         "PXHasUnclaimeRankingReward()"},
        {"PXAsyncDrawRankReward", Kind::Void, done([] { JniPXAsyncDrawRankReward(100); }),
         "PXAsyncDrawRankReward(100)"},
        {"PXAsyncGetRankingAward", Kind::Void, done([] { JniPXAsyncGetRankingAward(100, 101); }),
         "PXAsyncGetRankingAward(100,101)"},
        {"PXAsyncGetRankingBetterAward", Kind::Void, done([] { JniPXAsyncGetRankingBetterAward(100, 101); }),
         "PXAsyncGetRankingBetterAward(100,101)"},
        {"PXAsyncTakeAwardsAndGetRankingList", Kind::Void, done([] { JniPXAsyncTakeAwardsAndGetRankingList(100); }),
         "PXAsyncTakeAwardsAndGetRankingList(100)"},
        {"PXAsyncGetChallengeRecordList", Kind::Void, done([] { JniPXAsyncGetChallengeRecordList(100); }),
         "PXAsyncGetChallengeRecordList(100)"},
        {"PXAsyncIntiveChallenge", Kind::Void, done([] { JniPXAsyncInviteChallenge(100, 101, "s2·中", 103); }),
         "PXAsyncIntiveChallenge(100,101,s2·中,103)"},
        {"PXAsyncAcceptChallenge", Kind::Void, done([] { JniPXAsyncAcceptChallenge(100, 101); }),
         "PXAsyncAcceptChallenge(100,101)"},
        {"PXAsyncSubmitScore", Kind::Void, done([] { JniPXAsyncSubmitScore(100, 101); }),
         "PXAsyncSubmitScore(100,101)"},
        {"PXGetUserBattleStatus", Kind::Int, [] { return std::to_string(JniPXGetCurUserBattleStatus()); },
         "PXGetUserBattleStatus()"},
        {"PXAsyncGetChallengeRecord", Kind::Void, done([] { JniPXAsyncGetChallengeRecord(100, 101); }),
         "PXAsyncGetChallengeRecord(100,101)"},
        {"PXAsyncGetRecommendedTargets", Kind::Void, done([] { JniPXAsyncGetRecommendedTargets(100); }),
         "PXAsyncGetRecommendedTargets(100)"},
        {"PXShowLBSLayer", Kind::Void, done([] { JniPXShowLBSLayer(100); }), "PXShowLBSLayer(100)"},
        {"PXHideLBSLayer", Kind::Void, done([] { JniPXHideLBSLayer(); }), "PXHideLBSLayer()"},
        {"PXShareToSocial", Kind::Void, done([] { JniPXShareToSocial(100, "s1·中", "s2·中", "s3·中"); }),
         "PXShareToSocial(100,s1·中,s2·中,s3·中)"},
        {"PXShareToOneSocial", Kind::Void, done([] { JniPXShareToOneSocial(100, "s1·中", "s2·中", "s3·中", "s4·中"); }),
         "PXShareToOneSocial(100,s1·中,s2·中,s3·中,s4·中)"},
        {"PXSharePicture", Kind::Void, done([] { JniPXSharePicture(100, "s1·中", "s2·中"); }),
         "PXSharePicture(100,s1·中,s2·中)"},
        {"PXIsSocialAppInstall", Kind::Bool, [] { return str(JniPXIsSocialAppInstall("s0·中")); },
         "PXIsSocialAppInstall(s0·中)"},
        {"PXGetAppURL", Kind::Text, [] { return JniPXGetAppURL(); }, "PXGetAppURL()"},
        {"PXIsDevicePushOpened", Kind::Bool, [] { return str(JniPXIsDevicePushOpened()); }, "PXIsDevicePushOpened()"},
        {"PXSetDevicePushOnOff", Kind::Void, done([] { JniPXSetDevicePushOnOff(true); }), "PXSetDevicePushOnOff(true)"},
        {"PXCleanAllPush", Kind::Void, done([] { JniPXCleanAllPush(); }), "PXCleanAllPush()"},
        {"PXDelayPush", Kind::Void, done([] { JniPXDelayPush("s0·中", "s1·中", "s2·中"); }),
         "PXDelayPush(s0·中,s1·中,s2·中)"},
        {"PXRepeatedPush", Kind::Void, done([] { JniPXRepeatedPush("s0·中", "s1·中", 102, 103, true, "s5·中"); }),
         "PXRepeatedPush(s0·中,s1·中,102,103,true,s5·中)"},
        {"PXCancelPush", Kind::Void, done([] { JniPXCancelPush("s0·中"); }), "PXCancelPush(s0·中)"},
        {"PXAsyncGetRecommendGameList", Kind::Void, done([] { JniPXAsyncGetRecommendGameList(100, 101); }),
         "PXAsyncGetRecommendGameList(100,101)"},
        {"PXShowRecommendGame", Kind::Void, done([] { JniPXShowRecommendGame(); }), "PXShowRecommendGame()"},
        {"PXAsyncGetAD", Kind::Void, done([] { JniPXAsyncGetAD(100, "s1·中"); }), "PXAsyncGetAD(100,s1·中)"},
        {"PXShowAD", Kind::Void, done([] { JniPXShowAD("s0·中"); }), "PXShowAD(s0·中)"},
        {"PXTriggerBattleStart", Kind::Void, done([] { JniPXTriggerBattleStart(); }), "PXTriggerBattleStart()"},
        {"PXTriggerScoreChange", Kind::Void, done([] { JniPXTriggerScoreChange(100, 101); }),
         "PXTriggerScoreChange(100,101)"},
        {"PXGetDeviceID", Kind::Text, [] { return JniPXGetDeviceID(); }, "PXGetDeviceID()"},
        {"PXGetLanguage", Kind::Text, [] { return JniPXGetLanguage(); }, "PXGetLanguage()"},
        {"PXAsyncGetRemoteTime", Kind::Void, done([] { JniPXAsyncGetRemoteTime(100); }), "PXAsyncGetRemoteTime(100)"},
        {"PXGetTimeZone", Kind::Int, [] { return std::to_string(JniPXGetTimeZone()); }, "PXGetTimeZone()"},
        {"PXAsyncLoadURLImage", Kind::Void, done([] { JniPXAsyncLoadURLImage(100, "s1·中"); }),
         "PXAsyncLoadURLImage(100,s1·中)"},
        {"PXGotoGame", Kind::Void, done([] { JniPXGotoGame(100); }), "PXGotoGame(100)"},
        {"PXGetWriteFilePath", Kind::Text, [] { return JniPXGetWriteFilePath(); }, "PXGetWriteFilePath()"},
        {"EvaluationGame", Kind::Void, done([] { JniEvaluationGame(); }), "EvaluationGame()"},
        {"showMsgToast", Kind::Void, done([] { JnishowTipMessage("s0·中"); }), "showMsgToast(s0·中)"},
        {"ADSInitAdmobBanner", Kind::Void, done([] { JniinitAdmobBanner(); }), "ADSInitAdmobBanner()"},
        {"ADSAdmobShowBanner", Kind::Void, done([] { JniadmobShowBannerAD(); }), "ADSAdmobShowBanner()"},
        {"ADSAdmobHideBanner", Kind::Void, done([] { JniadmobHideBannerAD(); }), "ADSAdmobHideBanner()"},
        {"ADSInitAdmobInterstitial", Kind::Void, done([] { JniinitAdmobInterstitial(); }),
         "ADSInitAdmobInterstitial()"},
        {"ADSIsAdmobInterstitialReady", Kind::Bool, [] { return str(JniisAdmobInterstitialReady()); },
         "ADSIsAdmobInterstitialReady()"},
        {"ADSAdmobShowInterstitial", Kind::Void, done([] { JniadmobShowInterstitial(); }),
         "ADSAdmobShowInterstitial()"},
        {"ADSInitAdmobVideo", Kind::Void, done([] { JniinitAdmobVideo(); }), "ADSInitAdmobVideo()"},
        {"ADSIsAdmobVideoReady", Kind::Bool, [] { return str(JniisAdmobVideoReady()); }, "ADSIsAdmobVideoReady()"},
        {"ADSAdmobPlayVideo", Kind::Void, done([] { JniadmobPlayVideo(); }), "ADSAdmobPlayVideo()"},
        {"ADSInitVungle", Kind::Void, done([] { JniinitVungleVideo(); }), "ADSInitVungle()"},
        {"ADSIsVunleVedioReady", Kind::Bool, [] { return str(JniisVungleVideoReady()); }, "ADSIsVunleVedioReady()"},
        {"ADSVunglePlayVedio", Kind::Void, done([] { JnivunglePlayVideo(); }), "ADSVunglePlayVedio()"},
    };
}

}  // namespace

// The scripted results all differ from the defaults, so a call that failed quietly and fell back
// to its default cannot pass. Void rows have no result to compare and rest on the record alone.
TEST_F(BridgeTest, EveryCallReachesItsJavaMethodWithItsArgumentsAndResult) {
    const std::vector<BridgeCall> calls = allCalls();
    // A row lost while editing would otherwise go unnoticed, since the loop checks just the rows
    // it finds. The assertion ends the test at once when the size is wrong.
    ASSERT_EQ(calls.size(), 78u);
    for (const BridgeCall& c : calls) {
        // Each round ends with reset(), so the activity has to be installed again before the next
        // row scripts its answer.
        activity.install(true);
        // Stays empty for Void, which matches the empty string that done() returns.
        std::string expected;
        switch (c.kind) {
            case Kind::Void:
                break;
            case Kind::Bool:
                // True and not false, because false is also what the call gives when Java is not
                // reached.
                activity.setBool(c.javaMethod, true);
                expected = "true";
                break;
            case Kind::Int:
                // Differs from the default 0 and from the integer arguments in the table, so
                // neither a fallback nor an argument handed back by mistake can look like the
                // answer.
                activity.setInt(c.javaMethod, 7007);
                expected = "7007";
                break;
            case Kind::Text:
                // The method name in the text tells one method's answer from another's. The two
                // characters at the end test the conversion: in UTF-8 the first takes two bytes
                // and the second four, while JNI's modified UTF-8 writes the second as a surrogate
                // pair of six bytes. Passing those bytes on unconverted would fail the comparison.
                expected = std::string("r:") + c.javaMethod + "\u00e9\U0001F600";
                activity.setText(c.javaMethod, expected.c_str());
                break;
        }
        // The call has to come before takeCalls() below, which reads what this line caused.
        EXPECT_EQ(c.call(), expected) << c.javaMethod;
        // The whole list is compared with a list of one, so a call made twice or an extra call
        // into Java fails just like a missing one.
        EXPECT_EQ(activity.takeCalls(), std::vector<std::string>{c.recorded}) << c.javaMethod;
        activity.reset();
    }
}

// The same table runs with no activity installed and no answers scripted, so what comes back can
// only be the bridge's own default for the kind.
TEST_F(BridgeTest, WithoutAnActivityEveryCallReturnsItsDefault) {
    activity.install(false);
    for (const BridgeCall& c : allCalls()) {
        // Indexed by Kind, in its order: a row of kind Int picks element 2 and must return "0".
        // Void and Text share the empty string.
        const std::string defaults[] = {"", "false", "0", ""};
        EXPECT_EQ(c.call(), defaults[int(c.kind)]) << c.javaMethod;
    }
    // Checked once, after the loop: the rows take no records themselves, so a single call that had
    // reached Java would still be in the list.
    EXPECT_TRUE(activity.takeCalls().empty());
    // A pending exception makes most further JNI calls on the thread invalid, so the path without
    // an activity must leave none behind.
    EXPECT_FALSE(activity.env()->ExceptionCheck());
}
