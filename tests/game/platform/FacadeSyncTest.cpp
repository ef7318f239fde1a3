// Synchronous operations: what reaches Java and what comes back.
#include <functional>

#include "tests/game/platform/PlatformTestFixture.h"

using Args = std::vector<std::string>;

// Each row makes one facade call and passes only if Java saw exactly one call with that name and
// those arguments, so an additional call fails as well.
TEST_F(PlatformTest, CommandsReachTheirJavaMethodsWithTheirArguments) {
    struct Case {
        const char* javaMethod;
        Args args;
        std::function<void(KRIosAndroid&)> run;
    };
    // Arguments are compared as text, so the number 2 is expected as "2" and a flag as "true" or
    // "false". The Java name can differ from the facade name: PXLogOut arrives as PXLogout and
    // showTipMessage as showMsgToast. A null position for PXShowAD reaches Java as the empty text.
    const Case cases[] = {
        {"PXOnGameLoaded", {}, [](KRIosAndroid& p) { p.PXOnGameLoaded(); }},
        {"PXShowUserCenter", {}, [](KRIosAndroid& p) { p.PXShowUserCenter(); }},
        {"PXHideUserCenter", {}, [](KRIosAndroid& p) { p.PXHideUserCenter(); }},
        {"PXLogout", {}, [](KRIosAndroid& p) { p.PXLogOut(); }},
        {"PXShowLoginLayer", {}, [](KRIosAndroid& p) { p.PXShowLoginLayer(); }},
        {"PXShowRegisterLayer", {}, [](KRIosAndroid& p) { p.PXShowRegisterLayer(); }},
        {"PXHideLoginLayer", {}, [](KRIosAndroid& p) { p.PXHideLoginLayer(); }},
        {"PXHideRegisterLayer", {}, [](KRIosAndroid& p) { p.PXHideRegisterLayer(); }},
        {"PXShowRankList", {}, [](KRIosAndroid& p) { p.PXShowRankList(); }},
        {"PXShowChallengeBox", {}, [](KRIosAndroid& p) { p.PXShowChallengeBox(); }},
        {"PXShowLBSLayer", {"2"}, [](KRIosAndroid& p) { p.PXShowLBSLayer(2); }},
        {"PXHideLBSLayer", {}, [](KRIosAndroid& p) { p.PXHideLBSLayer(); }},
        {"PXSetDevicePushOnOff", {"true"}, [](KRIosAndroid& p) { p.PXSetDevicePushOnOff(true); }},
        {"PXSetDevicePushOnOff", {"false"}, [](KRIosAndroid& p) { p.PXSetDevicePushOnOff(false); }},
        {"PXCleanAllPush", {}, [](KRIosAndroid& p) { p.PXCleanAllPush(); }},
        {"PXDelayPush", {"act", "body", "2026-03-14 20:00:00"},
         [](KRIosAndroid& p) { p.PXDelayPush("act", "body", "2026-03-14 20:00:00"); }},
        {"PXRepeatedPush", {"a", "b", "3", "4", "true", "x"},
         [](KRIosAndroid& p) { p.PXRepeatedPush("a", "b", 3, 4, true, "x"); }},
        {"PXCancelPush", {"k"}, [](KRIosAndroid& p) { p.PXCancelPush("k"); }},
        {"PXShowRecommendGame", {}, [](KRIosAndroid& p) { p.PXShowRecommendGame(); }},
        {"PXShowAD", {"pos"}, [](KRIosAndroid& p) { p.PXShowAD("pos"); }},
        {"PXShowAD", {""}, [](KRIosAndroid& p) { p.PXShowAD(nullptr); }},
        {"PXTriggerBattleStart", {}, [](KRIosAndroid& p) { p.PXTriggerBattleStart(); }},
        {"PXTriggerScoreChange", {"10", "3"}, [](KRIosAndroid& p) { p.PXTriggerScoreChange(10, 3); }},
        {"PXGotoGame", {"17"}, [](KRIosAndroid& p) { p.PXGotoGame(17); }},
        {"EvaluationGame", {}, [](KRIosAndroid& p) { p.EvaluationGame(); }},
        {"showMsgToast", {"hello"}, [](KRIosAndroid& p) { p.showTipMessage("hello"); }},
        {"PXIsSocialAppInstall", {"wx"}, [](KRIosAndroid& p) { p.PXIsSocialAppInstall("wx"); }},
    };
    for (const Case& c : cases) {
        // Clears the calls of the row before. Without it the count below would grow with each row,
        // and calls[0] would still be the first row's call.
        fake().reset();
        c.run(px());
        const std::vector<PlatformFake::Call> calls = fake().calls();
        // Must stop the test on failure, since the next lines read calls[0].
        ASSERT_EQ(calls.size(), 1u) << c.javaMethod;
        EXPECT_EQ(calls[0].method, c.javaMethod);
        EXPECT_EQ(calls[0].args, c.args) << c.javaMethod;
    }
}

// The fake's answers are stored under the Java method name, and each query must return its own
// answer unchanged.
TEST_F(PlatformTest, QueriesReturnWhatJavaReturns) {
    // The keys must be spelled as the facade calls them on the Java side, which is not always its
    // own name: PXGetVersionString asks for PXVersionSting, and PXGetCurUserBattleStatus asks for
    // PXGetUserBattleStatus.
    fake().setText("PXVersionSting", "1.2");
    fake().setText("PXGetDeviceID", "dev-1");
    fake().setText("PXGetAppURL", "http://app");
    fake().setText("PXGetWriteFilePath", "/data/w/");
    fake().setBool("PXIsAccountLoggin", true);
    fake().setBool("PXIsGuestLoggin", true);
    fake().setBool("PXIsRankingOpened", true);
    fake().setBool("PXHasUnclaimeRankingReward", true);
    fake().setBool("PXIsDevicePushOpened", true);
    fake().setBool("PXIsSocialAppInstall", true);
    // The three numbers differ so that a query wired to the wrong Java method would return a
    // visibly wrong value.
    fake().setInt("PXGetCurrentCredit", 250);
    fake().setInt("PXGetUserBattleStatus", 3);
    fake().setInt("PXGetTimeZone", 8);
    EXPECT_EQ(px().PXGetVersionString(), "1.2");
    EXPECT_EQ(px().PXGetDeviceID(), "dev-1");
    EXPECT_EQ(px().PXGetAppURL(), "http://app");
    EXPECT_EQ(px().PXGetWriteFilePath(), "/data/w/");
    EXPECT_TRUE(px().PXIsAccountLoggin());
    EXPECT_TRUE(px().PXIsGuestLoggin());
    EXPECT_TRUE(px().PXIsRankingOpened());
    EXPECT_TRUE(px().PXHasUnclaimeRankingReward());
    EXPECT_TRUE(px().PXIsDevicePushOpened());
    EXPECT_TRUE(px().PXIsSocialAppInstall("qq"));
    EXPECT_EQ(px().PXGetCurrentCredit(), 250);
    EXPECT_EQ(px().PXGetCurUserBattleStatus(), 3);
    EXPECT_EQ(px().PXGetTimeZone(), 8);
}

TEST_F(PlatformTest, LanguageIsChineseWhenTheTextContainsZh) {
    // The match is a case-sensitive search for "zh": a region suffix such as "-CN" or "_TW" does
    // not matter, while "ZH" counts as not Chinese, just like the empty text.
    const std::pair<const char*, bool> cases[] = {
        {"zh", true}, {"zh-CN", true}, {"zh_TW", true}, {"en", false}, {"", false}, {"ZH", false}};
    for (const auto& [text, chinese] : cases) {
        // Setting the text again replaces the previous one, so the loop needs no reset, and the
        // facade must ask Java anew each time instead of keeping its first result.
        fake().setText("PXGetLanguage", text);
        EXPECT_EQ(px().PXGetLanguage(), chinese) << text;
    }
}

// This query is synchronous: the record comes back as the return value, with no request id, no
// completion and no step().
TEST_F(PlatformTest, MyUserDetailIsParsedAtOnce) {
    fake().setText("PXGetMyUserDetailInfo", R"({"uid":42,"nickname":"Me","credit":9})");
    const UserDetailInfo info = px().PXGetMyUserDetailInfo();
    EXPECT_EQ(info.uid, 42);
    EXPECT_EQ(info.nickname, "Me");
    EXPECT_EQ(info.credit, 9);
    fake().setText("PXGetMyUserDetailInfo", "oops");
    // Text that cannot be parsed gives a default record. The uid is 0, not the 42 read by the
    // earlier call, so nothing carries over between calls.
    EXPECT_EQ(px().PXGetMyUserDetailInfo().uid, 0);
}

// Unlike their Show counterparts, these two calls produce no Java call and leave no request
// pending. SetUp has reset the fake, so the empty call list speaks for these two lines alone.
TEST_F(PlatformTest, HidingRankListOrChallengeBoxChangesNothing) {
    px().PXHideRankList();
    px().PXHideChallengeBox();
    EXPECT_TRUE(fake().calls().empty());
    EXPECT_EQ(px().pendingRequestCount(), 0u);
}
