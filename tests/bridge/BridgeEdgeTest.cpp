// The bridge's failure paths: null results, missing methods, requests with no activity.
#include "platform/KRAndroidCpp.h"
#include "platform/jni/KRJavaCall.h"
#include "tests/bridge/BridgeTestFixture.h"

TEST_F(BridgeTest, NullStringResultsAreEmptyAndFalseArgumentsArrive) {
    activity.setText("PXGetDeviceID", nullptr);
    activity.setText("PXGetLanguage", "zh-CN");
    EXPECT_EQ(JniPXGetDeviceID(), "");
    EXPECT_TRUE(KRIosAndroid::GetInstance()->PXGetLanguage());
    JniPXSetDevicePushOnOff(false);
    // The null first argument reaches Java as an empty text, which is why the record below has
    // nothing between the bracket and the first comma.
    KRIosAndroid::GetInstance()->PXDelayPush(nullptr, "b", "2026-01-01 00:00:00");
    EXPECT_EQ(activity.takeCalls(), (std::vector<std::string>{"PXGetDeviceID()", "PXGetLanguage()",
                                                              "PXSetDevicePushOnOff(false)",
                                                              "PXDelayPush(,b,2026-01-01 00:00:00)"}));
}

TEST_F(BridgeTest, AMethodThatCannotBeFoundGivesTheDefaultAndLeavesNoException) {
    activity.setBool("ADSIsVunleVedioReady", true);
    // The scripted answer is true, so false shows that the lookup failed. JNI finds a method by
    // name and full signature, and "()I" differs from "()Z" in the return type alone.
    EXPECT_FALSE(KRJavaCall::callBool("ADSIsVunleVedioReady", "()I")) << "wrong signature";
    EXPECT_FALSE(KRJavaCall::callBool("ADSIsVungleVideoReady", "()Z")) << "wrong name";
    EXPECT_EQ(KRJavaCall::callString("PXGetDeviceID", "(I)Ljava/lang/String;", 1), "");
    EXPECT_FALSE(activity.env()->ExceptionCheck());
    // A failed JNI lookup leaves an exception pending; this call can work only once that has been
    // cleared.
    EXPECT_TRUE(JniisVungleVideoReady()) << "the real method still works afterwards";
}

TEST_F(BridgeTest, WithoutAnActivityRequestsAreAnsweredOkFalseInTheNextFrame) {
    activity.install(false);
    EXPECT_FALSE(JniPXAsyncRankList(100)) << "the call was not made";
    int answered = 0;
    bool anyOk = false;
    KRIosAndroid::GetInstance()->PXAsyncRankList([&](bool ok, bool, const RankInfo&) {
        ++answered;
        // Stays true once either answer has come with ok true, so one check at the end covers both
        // requests.
        anyOk = anyOk || ok;
    });
    KRIosAndroid::GetInstance()->PXAsyncGetAD("platform1", [&](bool ok, const PXAdsData&) {
        ++answered;
        anyOk = anyOk || ok;
    });
    // Even a request that fails at once must not run its completion inside the call that made it;
    // callers can rely on the answer coming later.
    EXPECT_EQ(answered, 0);
    step();
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(anyOk);
    EXPECT_EQ(KRIosAndroid::GetInstance()->pendingRequestCount(), 0u);
    EXPECT_TRUE(activity.takeCalls().empty());
    activity.install(true);
    EXPECT_TRUE(JniPXAsyncRankList(101)) << "with the activity it is";
}

TEST_F(BridgeTest, ARequestWhoseJavaMethodThrowsIsAnsweredOkFalseInTheNextFrame) {
    activity.setText("PXAsyncGetAD", "throw");
    int answered = 0;
    // Starts as true, so the false seen at the end must have come from the answer.
    bool ok = true;
    KRIosAndroid::GetInstance()->PXAsyncGetAD("platform1", [&](bool answerOk, const PXAdsData&) {
        ++answered;
        ok = answerOk;
    });
    EXPECT_FALSE(activity.env()->ExceptionCheck()) << "the exception is cleared";
    // Tells this case from the one without an activity: here Java was reached and then threw.
    EXPECT_EQ(activity.takeCalls().size(), 1u) << "Java was called";
    step();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(KRIosAndroid::GetInstance()->pendingRequestCount(), 0u);
}
