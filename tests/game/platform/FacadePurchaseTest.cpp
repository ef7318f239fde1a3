// Requests that move money: a success that comes after the time-out still gives the player what
// was paid for, once, and durably; the screen's completion is answered once; the same purchase
// is not sent again while it is pending.
#include <functional>
#include <string>
#include <vector>

#include "app/ParamHelper.h"
#include "engine/io/UserDefaults.h"
#include "tests/game/platform/PlatformTestFixture.h"

namespace {

// Counts the durable flushes of the store.
class DurableFlushes : public eng::UserDefaults::WriteObserver {
public:
    DurableFlushes() { eng::UserDefaults::instance().setWriteObserver(this); }
    // Unregisters before the object goes away, or the store would go on calling a destroyed
    // observer.
    ~DurableFlushes() { eng::UserDefaults::instance().setWriteObserver(nullptr); }
    void willWrite(uint64_t, uint64_t, const std::string&, const std::string*) override {}
    void handedOver(uint64_t, uint64_t) override {}
    void didWrite(uint64_t, uint64_t, bool) override {}
    // Ordinary writes leave the count alone, so a value that was written but not flushed durably
    // is not mistaken for a durable one.
    void flushedDurably(uint64_t, uint64_t) override { ++count; }
    int count = 0;
};

// One money request kind: how to ask for a purchase (`what` tells purchases apart), and how
// Java answers it.
struct MoneyKind {
    // The name under which the fake records the call; lastId and countOf look it up by exactly
    // this text.
    const char* javaMethod;
    // The grant hands over what was paid for and takes no result, while done tells the screen true
    // or false. They are separate because a late success still runs the grant after the screen has
    // had its answer.
    std::function<void(KRIosAndroid&, int what, std::function<void()> grant, std::function<void(bool)> done)> ask;
    std::function<void(KRAndroidCpp&, int id, bool ok)> answer;
};

const std::vector<MoneyKind>& moneyKinds() {
    static const std::vector<MoneyKind> kinds = {
        {"PXAsyncConsumeCredit",
         [](KRIosAndroid& px, int what, auto grant, auto done) {
             // The amount is the same for each purchase, so it is the text, such as buy1 or buy2,
             // that makes two of them different.
             px.PXAsyncConsumeCredit(10, ("buy" + std::to_string(what)).c_str(), grant, done);
         },
         [](KRAndroidCpp& j, int id, bool ok) { j.PXAsyncConsumeCreditCallback(id, ok, ""); }},
        {"PXAsyncIntiveChallenge",
         [](KRIosAndroid& px, int what, auto grant, auto done) {
             px.PXAsyncInviteChallenge(
                 what, "beat me", 30,
                 [grant](const InviteChallengeInfo& info) {
                     // The 77 comes from the JSON that the answer below sends. A late answer must
                     // therefore be parsed and passed to the grant, not merely noticed.
                     EXPECT_EQ(info.challengeId, 77) << "the grant reads the answer";
                     grant();
                 },
                 [done](bool ok, const InviteChallengeInfo&) { done(ok); });
         },
         [](KRAndroidCpp& j, int id, bool ok) { j.PXAsyncInviteChallengeCallback(id, ok, "{\"challengeId\":77}"); }},
        {"PXAsyncAcceptChallenge",
         [](KRIosAndroid& px, int what, auto grant, auto done) {
             px.PXAsyncAcceptChallenge(
                 what, [grant](const AcceptChallengeInfo&) { grant(); },
                 [done](bool ok, const AcceptChallengeInfo&) { done(ok); });
         },
         [](KRAndroidCpp& j, int id, bool ok) { j.PXAsyncAcceptChallengeCallback(id, ok, "{\"credit\":5}"); }},
    };
    return kinds;
}

class FacadePurchaseTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Without set parameters the time-out is 30 s, whatever an earlier test left behind.
        ParamHelper::destroyInstance();
    }
    void TearDown() override {
        ParamHelper::destroyInstance();
        PlatformTest::TearDown();
    }
    // One second more than the time-out in force, so 31 s by default.
    void pastTheTimeOut() { harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0); }

    int grants = 0;
    std::vector<bool> answers;  // what the screen's completions were told, in order
    // Both callbacks write to the fixture, so the counts cover several requests made with them.
    // The tests reset them for each kind.
    std::function<void()> grant = [this] { ++grants; };
    std::function<void(bool)> done = [this](bool ok) { answers.push_back(ok); };
};

TEST_F(FacadePurchaseTest, ASuccessAfterTheTimeOutIsGrantedOnceAndDurably) {
    for (const MoneyKind& kind : moneyKinds()) {
        SCOPED_TRACE(kind.javaMethod);
        grants = 0;
        answers.clear();
        // Made anew for each kind, so its count starts at 0 and covers this purchase alone.
        DurableFlushes flushes;
        kind.ask(px(), 1, grant, done);
        // Kept from before the time-out, because the late answer has to name the original request.
        const int id = lastId(kind.javaMethod);
        pastTheTimeOut();
        EXPECT_EQ(answers, std::vector<bool>{false}) << "the screen is answered by the time-out";
        EXPECT_EQ(grants, 0);
        // The two counts part here: the request is over for the screen, but the purchase stays
        // open because Java may still report a success.
        EXPECT_EQ(px().pendingRequestCount(), 0u);
        EXPECT_EQ(px().pendingPurchaseCount(), 1u);

        kind.answer(java(), id, true);
        step();
        EXPECT_EQ(grants, 1) << "the platform took the money: the player gets what it paid for";
        EXPECT_EQ(answers.size(), 1u) << "the screen that gave up is told nothing more";
        // The grant and its flush belong together; without the flush a granted purchase could be
        // lost if the process ended right after.
        EXPECT_EQ(flushes.count, 1);
        EXPECT_TRUE(harness.loggedContaining("came after its time-out: granted"));
        EXPECT_EQ(px().pendingPurchaseCount(), 0u);

        kind.answer(java(), id, true);  // a second answer to the same request
        step();
        EXPECT_EQ(grants, 1);
    }
}

TEST_F(FacadePurchaseTest, AnAnswerInTimeGrantsBeforeTheScreenHearsOfIt) {
    for (const MoneyKind& kind : moneyKinds()) {
        SCOPED_TRACE(kind.javaMethod);
        grants = 0;
        std::vector<int> seenGrants;
        kind.ask(px(), 1, grant, [&](bool ok) {
            EXPECT_TRUE(ok);
            // Notes how many grants had run when the screen was told. A 1 shows that the grant
            // came first; the other order would note 0.
            seenGrants.push_back(grants);
        });
        kind.answer(java(), lastId(kind.javaMethod), true);
        step();
        EXPECT_EQ(seenGrants, std::vector<int>{1});
        EXPECT_EQ(px().pendingPurchaseCount(), 0u);
    }
}

TEST_F(FacadePurchaseTest, TheSamePurchaseIsNotSentAgainWhileItIsPending) {
    for (const MoneyKind& kind : moneyKinds()) {
        SCOPED_TRACE(kind.javaMethod);
        grants = 0;
        answers.clear();
        fake().clearCalls();
        kind.ask(px(), 1, grant, done);
        const int first = lastId(kind.javaMethod);
        pastTheTimeOut();
        kind.ask(px(), 1, grant, done);  // the player taps again
        kind.ask(px(), 2, grant, done);  // something else is bought as usual
        // Three asks but two calls: the first purchase and the different one. The repeated tap
        // joined the pending purchase instead of paying twice.
        EXPECT_EQ(fake().countOf(kind.javaMethod), 2u);
        EXPECT_TRUE(harness.loggedContaining("is still pending as request " + std::to_string(first)));

        // One answer settles both taps on purchase 1. The first had already heard false from its
        // time-out, and the second now hears true.
        kind.answer(java(), first, true);
        step();
        EXPECT_EQ(grants, 1) << "one payment, one grant";
        EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "the second tap hears the first one's success";
        // The latest id belongs to purchase 2, which was the last one really sent. Its own grant
        // brings the total to 2.
        kind.answer(java(), lastId(kind.javaMethod), true);
        step();
        EXPECT_EQ(grants, 2);
        EXPECT_EQ(px().pendingRequestCount(), 0u);
    }
}

TEST_F(FacadePurchaseTest, AFailureGrantsNothingAndFreesThePurchase) {
    for (const MoneyKind& kind : moneyKinds()) {
        SCOPED_TRACE(kind.javaMethod);
        grants = 0;
        answers.clear();
        fake().clearCalls();
        kind.ask(px(), 1, grant, done);
        pastTheTimeOut();
        kind.ask(px(), 1, grant, done);  // waits for the first
        // The joined ask sent nothing, so the latest id is still that of the first request. Its
        // failure is what the second ask hears, after the false of the time-out.
        kind.answer(java(), lastId(kind.javaMethod), false);
        step();
        EXPECT_EQ(grants, 0);
        EXPECT_EQ(answers, (std::vector<bool>{false, false}));
        kind.ask(px(), 1, grant, done);
        EXPECT_EQ(fake().countOf(kind.javaMethod), 2u) << "after a failure the purchase may be tried again";
        // A request Java could not take moved no money either.
        fake().setUnreachable(kind.javaMethod);
        // Ends the second request first; otherwise the next ask would join it and not reach Java.
        kind.answer(java(), lastId(kind.javaMethod), false);
        step();
        // Java refuses this third call, and the step then answers it with a failure and frees the
        // purchase.
        kind.ask(px(), 1, grant, done);
        step();
        kind.ask(px(), 1, grant, done);
        // Refused attempts are recorded too, so the fourth ask makes 4. Had the refusal left the
        // purchase pending, that ask would have joined it and the count would be 3.
        EXPECT_EQ(fake().countOf(kind.javaMethod), 4u);
        step();
        EXPECT_EQ(px().pendingPurchaseCount(), 0u);
        EXPECT_EQ(px().pendingRequestCount(), 0u);
        // Starts the next kind with a fake that no longer refuses calls.
        fake().reset();
    }
}

TEST_F(FacadePurchaseTest, AJoinedRequestKeepsItsOwnTimeOut) {
    px().PXAsyncConsumeCredit(10, "revive", grant, done);
    const int first = lastId("PXAsyncConsumeCredit");
    pastTheTimeOut();
    // Joins the purchase that is still pending from the first request, but is timed from now.
    px().PXAsyncConsumeCredit(10, "revive", grant, done);
    pastTheTimeOut();
    // One false from each time-out: waiting on an older purchase does not leave the second screen
    // without an answer.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(px().pendingRequestCount(), 0u);
    java().PXAsyncConsumeCreditCallback(first, true, "");
    step();
    // Two asks stood behind a single payment, so its late success grants once, and neither screen
    // is told anything more.
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(answers.size(), 2u);
}

}  // namespace
