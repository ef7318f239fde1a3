// The game's platform facade, through the real bridge, against the Java stand-in in an embedded
// VM: answers come from the stand-in's answer thread a few frames later and reach the game on
// the game thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "desktop/host/HostJvm.h"
#include "platform/KRIosAndroid.h"
#include "testing/Harness.h"

namespace {

// Sends requests through the KRIosAndroid facade to one Java activity that the whole suite shares.
// A test picks a named platform scenario, makes a request, then advances the Java side and the
// game by turns until the completion has stored its answer, and compares the record and often the
// number of frames taken. The started activity, its data folder and the frame counter outlive a
// single test, while the harness is new for each one. The selected scenario would outlive it too,
// so it goes back to the default after every test.
constexpr int kDelay = 3;

class PlatformBridgeTest : public testing::Test {
protected:
    // Runs once for the suite because a process can create only one JVM. The VM has to be up
    // before the activity starts, and a failure of either is kept in error_ for SetUp to report.
    static void SetUpTestSuite() {
        std::string error;
        // The VM itself reports misuse of JNI, such as leaked local references.
        started_ = desktop::HostJvm::start({MR_DESKTOP_JAVA_CLASSES, MR_DESKTOP_LIBRARY_DIR, {"-Xcheck:jni"}}, error);
        if (!started_) {
            error_ = error;
            return;
        }
        dataDir_ = mrtest::makeTempDir("desktop-platform");
        desktop::ActivitySettings s;
        s.dataDir = dataDir_;
        // The delay is counted in frames, not in time, so tests can expect an answer on exactly
        // the third step however fast the machine is.
        s.answerDelayFrames = kDelay;
        started_ = desktop::HostJvm::startActivity(s, error);
        error_ = error;
    }
    // The activity was given dataDir_ to work in, so it is stopped before the folder is removed.
    static void TearDownTestSuite() {
        desktop::HostJvm::stopActivity();
        mrtest::removeTree(dataDir_);
    }
    // A fatal failure here makes gtest skip the test body, so no test calls into a VM or activity
    // that did not start.
    void SetUp() override { ASSERT_TRUE(started_) << error_; }
    // Some tests read the default scenario without selecting it; without this they would inherit,
    // say, "failures" from the test before.
    void TearDown() override { desktop::HostJvm::setPlatformScenario("default"); }

    // Steps frames, telling the Java side first, until `done` or `limit` frames; the frames taken.
    int stepUntil(const bool& done, int limit = 60) {
        // Counting starts at 1, so an answer delivered by the first step gives 1. `done` is a
        // reference because the completion sets it while the harness steps.
        for (int n = 1; n <= limit; ++n) {
            // frame_ is static, so the numbers given to Java keep rising from one test to the next
            // instead of starting again at 1.
            desktop::HostJvm::advanceFrame(++frame_);
            harness_.step();
            if (done) return n;
        }
        // No expected delay is negative, so an answer that never came fails the comparison of
        // frames.
        return -1;
    }

    KRIosAndroid& px() { return *KRIosAndroid::GetInstance(); }

    // One answer of a request that completes with (ok, record) or (ok, flag, record).
    template <class Record>
    struct Answer {
        bool done = false, ok = false, flag = false;
        Record record;
        int frames = -1;
    };
    Answer<RankInfo> rankList() {
        Answer<RankInfo> a;
        // The completion replaces the whole struct and passes a.frames through unchanged; the real
        // count is known only once stepUntil returns. The request's second bool is dropped, so
        // flag stays false here.
        px().PXAsyncRankList([&a](bool ok, bool, const RankInfo& r) { a = {true, ok, false, r, a.frames}; });
        a.frames = stepUntil(a.done);
        return a;
    }
    // This is more than a read: a finished week's reward comes with one answer and is gone from
    // the next, so a test that needs the reward keeps the returned copy.
    Answer<AwardAndRankingList> takeAwards() {
        Answer<AwardAndRankingList> a;
        px().PXAsyncTakeAwardsAndGetRankingList(
            [&a](bool ok, const AwardAndRankingList& r) { a = {true, ok, false, r, a.frames}; });
        a.frames = stepUntil(a.done);
        return a;
    }
    Answer<RankingAwardInfo> rankingAward(int rank) {
        Answer<RankingAwardInfo> a;
        px().PXAsyncGetRankingAward(rank, [&a](bool ok, const RankingAwardInfo& r) { a = {true, ok, false, r, a.frames}; });
        a.frames = stepUntil(a.done);
        return a;
    }
    // ok and flag are separate: a request can succeed with flag false when there is no better
    // award to report, so callers look at both.
    Answer<RankingBetterAwardInfo> betterAward(int rank) {
        Answer<RankingBetterAwardInfo> a;
        px().PXAsyncGetRankingBetterAward(
            rank, [&a](bool ok, bool flag, const RankingBetterAwardInfo& r) { a = {true, ok, flag, r, a.frames}; });
        a.frames = stepUntil(a.done);
        return a;
    }

    mrtest::Harness harness_;
    // gtest builds a new fixture object for each test, so what the suite's static setup produces
    // must be static as well.
    static inline bool started_ = false;
    static inline std::string error_;
    static inline std::string dataDir_;
    static inline uint64_t frame_ = 0;
};

TEST_F(PlatformBridgeTest, CreditsAreConsumedOnTheAnswerThreadAndRefusedBelowZero) {
    const int start = px().PXGetCurrentCredit();
    // With a balance of zero, consuming `start` below would take nothing and show nothing.
    ASSERT_GT(start, 0);
    const std::thread::id gameThread = std::this_thread::get_id();
    struct Answer {
        bool done = false, ok = false;
        std::thread::id thread;
    };
    auto consume = [&](int amount, Answer& a) {
        px().PXAsyncConsumeCredit(amount, "revive", nullptr, [&a](bool ok) {
            a.done = true;
            a.ok = ok;
            a.thread = std::this_thread::get_id();
        });
        EXPECT_FALSE(a.done) << "a request returns before its answer";
        return stepUntil(a.done);
    };

    Answer tooMuch;
    // The three requests stand on the edges of the rule: were the balance 100, 101 is refused and
    // leaves 100, exactly 100 is accepted and leaves 0, then 1 is refused.
    EXPECT_EQ(consume(start + 1, tooMuch), kDelay) << "the answer comes after the platform's delay";
    EXPECT_FALSE(tooMuch.ok);
    // Together with the next check this shows the hand-over: the answer leaves Java on another
    // thread, yet the completion runs on the thread that steps the harness.
    EXPECT_EQ(tooMuch.thread, gameThread) << "completions run on the game thread";
    EXPECT_EQ(desktop::HostJvm::lastAnswerThread(), "PlatformAnswers") << "answers leave Java on its answer thread";
    EXPECT_EQ(px().PXGetCurrentCredit(), start);

    Answer all;
    consume(start, all);
    EXPECT_TRUE(all.ok);
    EXPECT_EQ(px().PXGetCurrentCredit(), 0);
    Answer one;
    consume(1, one);
    EXPECT_FALSE(one.ok) << "nothing below zero";
    EXPECT_EQ(px().PXGetCurrentCredit(), 0);
}

TEST_F(PlatformBridgeTest, TheWeeklyRankingParsesIntoRecordsInRankOrder) {
    bool done = false, ok = false;
    RankInfo info;
    px().PXAsyncRankList([&](bool success, bool, const RankInfo& r) {
        done = true;
        ok = success;
        info = r;
    });
    ASSERT_EQ(stepUntil(done), kDelay);
    EXPECT_TRUE(ok);
    EXPECT_GT(info.timeToWeekly, 0);
    ASSERT_EQ(info.ranks.size(), 10u) << "the player and nine generated players";
    int players = 0;
    for (size_t i = 0; i < info.ranks.size(); ++i) {
        // Ranks count from 1 and indexes from 0, so entry 0 has rank 1 and entry 9 has rank 10.
        EXPECT_EQ(info.ranks[i].rank, int(i) + 1);
        EXPECT_FALSE(info.ranks[i].name.empty());
        // rfind with position 0 tries only the start of the string, which makes this a prefix
        // test.
        EXPECT_EQ(info.ranks[i].avatar.rfind("desktop://avatar/", 0), 0u);
        if (i > 0) {
            // Equal scores may stand next to each other; only a rise is wrong.
            EXPECT_LE(info.ranks[i].score, info.ranks[i - 1].score);
        }
        // The comparison adds 0 or 1, so a sum of 1 means the player is listed exactly once.
        players += info.ranks[i].uid == 777;
    }
    EXPECT_EQ(players, 1);
}

TEST_F(PlatformBridgeTest, EveryCallIntoJavaCanBeTraced) {
    std::vector<std::string> calls;
    desktop::HostJvm::traceCalls([&](const std::string& line) { calls.push_back(line); });
    px().PXTriggerScoreChange(12, 3);
    // Nothing steps frames in this test, so the completion captures nothing and can outlast the
    // locals.
    px().PXAsyncConsumeCredit(2, "buy Mia", nullptr, [](bool) {});
    px().PXGetLanguage();
    // The tracer holds a reference to `calls`, so it is removed before the vector goes. The call
    // after it must leave the count at 3.
    desktop::HostJvm::traceCalls(nullptr);
    px().PXTriggerBattleStart();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "PXTriggerScoreChange 12 3");
    // The name has 20 characters and a space follows. Other text may stand before the amount, so
    // the amount and the quoted reason are searched for separately.
    EXPECT_EQ(calls[1].substr(0, 21), "PXAsyncConsumeCredit ");
    EXPECT_NE(calls[1].find(" 2 \"buy Mia\""), std::string::npos) << calls[1];
    EXPECT_EQ(calls[2], "PXGetLanguage");
}

// ---- Platform scenarios: fixed ranking, reward and rules answers, as the game reads them ----

constexpr int kPlayer = 777;

// Returns a position in the list, not a rank: a player ranked 11th is at index 10.
int indexOfPlayer(const std::vector<RankUserInfo>& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].uid == kPlayer) return int(i);
    return -1;
}

// Other tests assert this return value, so a misspelled scenario name stops them instead of
// leaving the previous scenario in place.
TEST_F(PlatformBridgeTest, AScenarioMustBeKnown) {
    EXPECT_FALSE(desktop::HostJvm::setPlatformScenario("rewards-all"));
    EXPECT_TRUE(desktop::HostJvm::setPlatformScenario("rewards-both"));
}

struct RankListCase {
    const char* scenario;
    size_t ranks;        // entries of "ranks"
    // The table also uses -2, for a player who is listed at a place that is not checked.
    int playerIndex;     // -1: not listed
    bool realCountdown;  // timeToWeekly counts to the real Monday
    int timeToWeekly;    // otherwise
};

TEST_F(PlatformBridgeTest, RankListScenariosShapeTheCurrentRanking) {
    for (const RankListCase& c : {RankListCase{"default", 10, -2, true, 0}, RankListCase{"empty-ranking", 0, -1, true, 0},
                                  RankListCase{"not-ranked", 9, -1, true, 0}, RankListCase{"reset-now", 10, -2, false, 0},
                                  RankListCase{"reset-overdue", 10, -2, false, -30},
                                  RankListCase{"guest", 10, -2, true, 0}}) {
        SCOPED_TRACE(c.scenario);
        ASSERT_TRUE(desktop::HostJvm::setPlatformScenario(c.scenario));
        const auto a = rankList();
        ASSERT_EQ(a.frames, kDelay);
        EXPECT_TRUE(a.ok);
        ASSERT_EQ(a.record.ranks.size(), c.ranks);
        const int me = indexOfPlayer(a.record.ranks);
        if (c.playerIndex == -1) {
            EXPECT_EQ(me, -1);
        } else {
            EXPECT_GE(me, 0);
        }
        for (size_t i = 0; i < a.record.ranks.size(); ++i) EXPECT_EQ(a.record.ranks[i].rank, int(i) + 1);
        if (c.realCountdown) {
            EXPECT_GT(a.record.timeToWeekly, 0);
            // Seven days are 604800 seconds, the most a weekly countdown can show.
            EXPECT_LE(a.record.timeToWeekly, 7 * 86400);
        } else {
            // An overdue reset arrives as -30: the bridge must pass the negative value on and not
            // raise it to zero.
            EXPECT_EQ(a.record.timeToWeekly, c.timeToWeekly);
        }
        int guests = 0;
        // The player is left out of the count, so ten entries can hold at most nine guests.
        for (const RankUserInfo& u : a.record.ranks) guests += u.guest && u.uid != kPlayer;
        if (std::string(c.scenario) == "guest") {
            EXPECT_EQ(guests, 9) << "every other player is a guest";
        } else if (c.ranks > 0) {
            // The other scenarios mix guests and ordinary players. An empty ranking is skipped,
            // since it has no guest to find.
            EXPECT_GT(guests, 0);
            EXPECT_LT(guests, 9);
        }
        // The take-awards answer carries the same ranking and countdown.
        const auto t = takeAwards();
        EXPECT_TRUE(t.ok);
        EXPECT_EQ(t.record.ranks.size(), c.ranks);
        if (!c.realCountdown) {
            EXPECT_EQ(t.record.timeToWeekly, c.timeToWeekly);
        }
    }
}

TEST_F(PlatformBridgeTest, ResetSoonEndsTheWeekASecondLaterAndPaysItsRewardOnce) {
    ASSERT_TRUE(desktop::HostJvm::setPlatformScenario("reset-soon"));
    EXPECT_EQ(rankList().record.timeToWeekly, 1);
    const auto before = takeAwards();
    EXPECT_EQ(before.record.timeToWeekly, 1);
    EXPECT_FALSE(before.record.weeklyPresent);
    bool never = false;
    // The flag is never set, so this runs the full 60 frames to let the one-second countdown end;
    // the -1 it returns is of no interest.
    stepUntil(never, 60);
    const auto after = takeAwards();
    // Six days are 518400 seconds; a countdown above that can only belong to a week that has just
    // begun.
    EXPECT_GT(after.record.timeToWeekly, 6 * 86400) << "a new week";
    ASSERT_TRUE(after.record.weeklyPresent);
    EXPECT_GT(after.record.weeklyRank, 0);
    EXPECT_GT(after.record.weekly1100, 0);
    EXPECT_EQ(after.record.weeklyRanking.size(), 3u);
    EXPECT_FALSE(takeAwards().record.weeklyPresent) << "paid once";
}

TEST_F(PlatformBridgeTest, SlowAndFailingScenariosDelayOrRefuseTheRankingAnswers) {
    ASSERT_TRUE(desktop::HostJvm::setPlatformScenario("slow"));
    // The scenario's 30 frames replace kDelay and still fit in stepUntil's default limit of 60.
    EXPECT_EQ(rankList().frames, 30);
    EXPECT_EQ(takeAwards().frames, 30);

    ASSERT_TRUE(desktop::HostJvm::setPlatformScenario("failures"));
    const auto list = rankList();
    EXPECT_FALSE(list.ok);
    // A refused request still hands over a record, which must hold no entries or reward blocks for
    // the game to show.
    EXPECT_TRUE(list.record.ranks.empty());
    const auto awards = takeAwards();
    EXPECT_FALSE(awards.ok);
    EXPECT_FALSE(awards.record.dailyPresent);
    EXPECT_FALSE(awards.record.weeklyPresent);
    EXPECT_FALSE(rankingAward(4).ok);
    const auto better = betterAward(4);
    EXPECT_FALSE(better.ok);
    EXPECT_FALSE(better.flag);
}

struct AwardCase {
    const char* scenario;
    bool daily;
    int daily1100;
    // Separates two answers that both carry a daily block of 0 credits: "rewards-daily-zero" sets
    // it, "rewards-zero" does not.
    bool zeroNoAward;
    bool weekly;
    int weekly1100;
    size_t weeklyRanking;
    int playerIndex;  // in the weekly ranking; -1 not listed
};

TEST_F(PlatformBridgeTest, RewardScenariosCarryTheirBlocksOnEveryRequestAndClaimNothing) {
    for (const AwardCase& c : {AwardCase{"rewards-none", false, 0, false, false, 0, 0, -1},
                               AwardCase{"rewards-daily", true, 50, false, false, 0, 0, -1},
                               AwardCase{"rewards-daily-zero", true, 0, true, false, 0, 0, -1},
                               AwardCase{"rewards-zero", true, 0, false, true, 0, 3, -1},
                               AwardCase{"poor", true, 0, false, true, 0, 3, -1},
                               AwardCase{"rewards-weekly-zero", true, 50, false, true, 0, 3, -1},
                               AwardCase{"rewards-both", true, 50, false, true, 300, 3, 0},
                               AwardCase{"rewards-weekly", false, 0, false, true, 300, 3, 0},
                               AwardCase{"weekly-long", false, 0, false, true, 30, 15, 10},
                               AwardCase{"weekly-no-player", false, 0, false, true, 15, 12, -1}}) {
        SCOPED_TRACE(c.scenario);
        ASSERT_TRUE(desktop::HostJvm::setPlatformScenario(c.scenario));
        // Read after the scenario is selected, so a balance that came with the scenario would not
        // look like a claim.
        const int credit = px().PXGetCurrentCredit();
        // The second round must bring the same blocks again, unlike the reward after "reset-soon",
        // which is there only once.
        for (int round = 0; round < 2; ++round) {
            const auto a = takeAwards();
            ASSERT_TRUE(a.ok);
            const AwardAndRankingList& r = a.record;
            EXPECT_EQ(r.dailyPresent, c.daily);
            EXPECT_EQ(r.daily1100, c.daily1100);
            EXPECT_EQ(r.dailyZeroNoAward, c.zeroNoAward);
            EXPECT_EQ(r.weeklyPresent, c.weekly);
            EXPECT_EQ(r.weekly1100, c.weekly1100);
            ASSERT_EQ(r.weeklyRanking.size(), c.weeklyRanking);
            EXPECT_EQ(indexOfPlayer(r.weeklyRanking), c.playerIndex);
            if (c.playerIndex >= 0) {
                // The player's own entry and the separate weeklyRank field must agree: in
                // "weekly-long" index 10 has rank 11, so weeklyRank is 11 too.
                EXPECT_EQ(r.weeklyRanking[size_t(c.playerIndex)].rank, r.weeklyRank);
            }
            for (size_t i = 0; i < r.weeklyRanking.size(); ++i) EXPECT_EQ(r.weeklyRanking[i].rank, int(i) + 1);
            EXPECT_FALSE(r.ranks.empty()) << "the current ranking comes along";
        }
        EXPECT_EQ(px().PXGetCurrentCredit(), credit) << "nothing is claimed";
    }
}

TEST_F(PlatformBridgeTest, RulesScenariosGiveAnOddWeekdayNoBetterRankOrNoCredits) {
    // Runs before a scenario is selected and so relies on the default that TearDown restores.
    const auto normal = rankingAward(4);
    ASSERT_TRUE(normal.ok);
    EXPECT_EQ(normal.record.week, 1);
    EXPECT_GT(normal.record.daily1100, 0);
    const auto better = betterAward(4);
    EXPECT_TRUE(better.ok && better.flag);
    // From rank 4 the better award is the one for rank 3.
    EXPECT_EQ(better.record.dailyRanking, 3);

    ASSERT_TRUE(desktop::HostJvm::setPlatformScenario("rules-odd"));
    const auto odd = rankingAward(4);
    ASSERT_TRUE(odd.ok);
    // The value must reach the game unchanged, neither clamped nor wrapped into a week of seven
    // days.
    EXPECT_EQ(odd.record.week, 9) << "beyond Saturday";
    EXPECT_EQ(odd.record.hour, 21);
    EXPECT_EQ(odd.record.minute, 30);
    for (int rank : {2, 7}) {
        const auto none = betterAward(rank);
        EXPECT_TRUE(none.ok);
        EXPECT_FALSE(none.flag) << rank;
        EXPECT_EQ(none.record.dailyRanking, 0);
    }

    ASSERT_TRUE(desktop::HostJvm::setPlatformScenario("poor"));
    const auto poor = rankingAward(4);
    ASSERT_TRUE(poor.ok);
    EXPECT_EQ(poor.record.daily1100, 0);
    EXPECT_EQ(poor.record.weekly1100, 0);
    const auto poorBetter = betterAward(4);
    // A better rank exists although it pays nothing: the flag does not depend on the amount.
    EXPECT_TRUE(poorBetter.flag);
    EXPECT_EQ(poorBetter.record.daily1100, 0);
}

}  // namespace
