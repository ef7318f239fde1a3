// Every request ends: one Java could not take is answered ok false in the next frame, one Java
// never answers after the time-out; a later answer is dropped and logged.
#include <memory>
#include <set>
#include <string>

#include "app/ParamHelper.h"
#include "platform/KRPlatformCalls.h"
#include "tests/game/platform/PlatformTestFixture.h"
#include "tests/game/platform/RequestKinds.h"

namespace {

// Drives the whole list of request kinds through the ways a request can end: refused by Java, left
// unanswered, answered in time or answered too late. Each kind gets a flag that its completion
// sets, and the tests count the flags before and after stepping frames. Completions run from a
// frame step and not from within the request, so a test has to step before it looks. The time-out
// is read from a shared parameter store, which is emptied around each test.
class FacadeFailSafeTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Drops parameters set earlier, so that the time-out reads its default of 30 s.
        ParamHelper::destroyInstance();
    }
    void TearDown() override {
        // The 5 s time-out that one test sets must not carry over into later tests.
        ParamHelper::destroyInstance();
        PlatformTest::TearDown();
    }
    // Issues every kind once; called[i] turns true when the i-th completion runs.
    void requestEveryKind() {
        // The trailing parentheses set each flag to false; without them the values would be
        // undefined.
        called.reset(new bool[kinds.size()]());
        for (size_t i = 0; i < kinds.size(); ++i) kinds[i].request(px(), called[i]);
    }
    size_t completions() const {
        size_t n = 0;
        for (size_t i = 0; i < kinds.size(); ++i) n += called[i] ? 1 : 0;
        return n;
    }

    const std::vector<RequestKind> kinds = allKinds();
    // A plain array, because a completion needs a reference to a real bool, which
    // std::vector<bool> cannot give.
    std::unique_ptr<bool[]> called;
};

// The checks below go over the kinds listed for the tests: every request of the call table must
// be one of them, so that a new request is held to them too.
TEST_F(FacadeFailSafeTest, EveryRequestOfTheCallTableIsAmongTheKinds) {
    std::set<std::string> requests;
// Each row of the call table is expanded by its kind. A Request row inserts its Java name into the
// set, and rows of the four other kinds expand to nothing.
#define KR_REQUEST_ROW_Request(java) requests.insert(java);
#define KR_REQUEST_ROW_Void(java)
#define KR_REQUEST_ROW_Bool(java)
#define KR_REQUEST_ROW_Int(java)
#define KR_REQUEST_ROW_Text(java)
// Pasting the kind onto the prefix picks the macro above: a row of kind Bool becomes
// KR_REQUEST_ROW_Bool(java). A kind without such a macro stops the build.
#define KR_REQUEST_ROW(kind, name, java, signature, params) KR_REQUEST_ROW_##kind(java)
    KR_CALLS_INTO_JAVA(KR_REQUEST_ROW)
#undef KR_REQUEST_ROW
    std::set<std::string> tested;
    for (const RequestKind& kind : kinds) tested.insert(kind.javaMethod);
    // Two empty sets would be equal, so an empty table has to fail here.
    ASSERT_FALSE(requests.empty());
    // Equality works both ways: a request missing from the kinds fails, and so does a kind that is
    // not in the table.
    EXPECT_EQ(tested, requests);
}

TEST_F(FacadeFailSafeTest, RequestsJavaCouldNotTakeAreAnsweredInTheNextFrame) {
    fake().setReachability([](const PlatformFake::Call&) { return false; });
    requestEveryKind();
    EXPECT_EQ(completions(), 0u) << "never inside the request";
    // A refused request stays pending until the next frame answers it.
    EXPECT_EQ(px().pendingRequestCount(), kinds.size());
    EXPECT_TRUE(harness.logged("KRIosAndroid: request 1 could not be made"));
    step();
    EXPECT_EQ(completions(), kinds.size());
    EXPECT_EQ(px().pendingRequestCount(), 0u);
    // 40 s is beyond the 30 s time-out, so a request still held after its failure would show up in
    // the log.
    harness.stepSeconds(40);  // and no time-out later
    EXPECT_FALSE(harness.loggedContaining("unanswered"));
}

TEST_F(FacadeFailSafeTest, FailedAnswersCarryOkFalseAndDefaultRecords) {
    fake().setUnreachable("PXAsyncRankList");
    fake().setUnreachable("PXAsyncOtherUserInfo");
    fake().setUnreachable("PXAsyncSubmitScore");
    // The start values differ from the expected ones, so the checks pass only if the completions
    // really overwrite them.
    bool rankOk = true, rankFlag = true;
    RankInfo rank;
    rank.timeToWeekly = 5;
    std::string otherName;
    int extra = -1;
    px().PXAsyncRankList([&](bool ok, bool flag, const RankInfo& info) {
        rankOk = ok;
        rankFlag = flag;
        rank = info;
    });
    px().PXAsyncOtherUserInfo(3, [&](bool, const OtherUserInfo& info) { otherName = info.name; });
    px().PXAsyncSubmitScore(9, [&](bool, const SubmitScoreInfo&, int x) { extra = x; });
    step();
    EXPECT_FALSE(rankOk);
    EXPECT_FALSE(rankFlag);
    EXPECT_EQ(rank.timeToWeekly, 0);
    EXPECT_EQ(otherName, "MintLeaf");
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(fake().countOf("PXAsyncRankList"), 1u) << "the attempt is recorded";
}

TEST_F(FacadeFailSafeTest, UnansweredRequestsTimeOutAndLateAnswersAreDropped) {
    requestEveryKind();
    // Stops at 29.5 s, just before the limit; the next second moves to 30.5 s, just after it.
    harness.stepSeconds(KRIosAndroid::kDefaultRequestTimeout - 0.5);
    EXPECT_EQ(completions(), 0u);
    harness.stepSeconds(1.0);
    EXPECT_EQ(completions(), kinds.size());
    EXPECT_EQ(px().pendingRequestCount(), 0u);
    EXPECT_TRUE(harness.logged("KRIosAndroid: request 1 unanswered after 30 s"));

    called.reset(new bool[kinds.size()]());
    // Requests are numbered from 1 in the order they were made, so kind i belongs to request i +
    // 1.
    for (size_t i = 0; i < kinds.size(); ++i) kinds[i].answer(java(), int(i) + 1);
    step();
    EXPECT_EQ(completions(), 0u) << "each request is answered once";
    EXPECT_TRUE(harness.logged("KRIosAndroid: answer to request 25 came after its time-out, dropped"));
}

TEST_F(FacadeFailSafeTest, AnAnswerInTimeStopsItsTimeOut) {
    int calls = 0;
    bool gotOk = false;
    px().PXAsyncGetUserKV("k", [&](bool ok, const std::string&) {
        ++calls;
        gotOk = ok;
    });
    harness.stepSeconds(29);
    java().PXAsyncGetUserKVCallback(lastId("PXAsyncGetUserKV"), true, "v");
    // 29 + 10 = 39 s in total, so a time-out left running would have fired by now.
    harness.stepSeconds(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotOk);
    EXPECT_FALSE(harness.loggedContaining("unanswered"));
}

TEST_F(FacadeFailSafeTest, TheTimeOutIsAParameterAndUnsetReadsThirtySeconds) {
    EXPECT_FLOAT_EQ(KRIosAndroid::requestTimeout(), 30.f);
    // Set before the request is made, which then has to end between 4.9 and 5.1 s.
    ParamHelper::getInstance()->setValueByKey(KRIosAndroid::kRequestTimeoutParam, 5.f);
    bool ok = true;
    int calls = 0;
    px().PXAsyncGetRemoteTime([&](bool answerOk, const RemoteTime&) {
        ok = answerOk;
        ++calls;
    });
    harness.stepSeconds(4.9);
    EXPECT_EQ(calls, 0);
    harness.stepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
}

TEST_F(FacadeFailSafeTest, TimeInTheBackgroundDoesNotCount) {
    int calls = 0;
    px().PXAsyncRankList([&](bool, bool, const RankInfo&) { ++calls; });
    harness.stepSeconds(20);
    eng::Director::instance().stopAnimation();
    // With the animation stopped, these 60 s leave the time-out at the 20 s counted before.
    harness.stepSeconds(60);
    eng::Director::instance().startAnimation();
    EXPECT_EQ(calls, 0);
    java().PXAsyncRankListCallback(lastId("PXAsyncRankList"), true, false, "{}");  // came while away
    // The answer is handled in the first frames after the return, well before the remaining 10 s
    // run out.
    harness.stepSeconds(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(harness.loggedContaining("unanswered"));
}

}  // namespace
