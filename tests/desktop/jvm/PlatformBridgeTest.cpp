// The game's platform facade, through the real bridge, against the Java stand-in in an embedded
// VM: answers come from the stand-in's answer thread a few frames later and reach the game on
// the game thread.
#include <gtest/gtest.h>

#include <thread>

#include "desktop/host/HostJvm.h"
#include "platform/KRIosAndroid.h"
#include "tests/support/Harness.h"

namespace {

constexpr int kDelay = 3;

class PlatformBridgeTest : public testing::Test {
protected:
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
        s.answerDelayFrames = kDelay;
        started_ = desktop::HostJvm::startActivity(s, error);
        error_ = error;
    }
    static void TearDownTestSuite() {
        desktop::HostJvm::stopActivity();
        mrtest::removeTree(dataDir_);
    }
    void SetUp() override { ASSERT_TRUE(started_) << error_; }

    // Steps frames, telling the Java side first, until `done` or `limit` frames; the frames taken.
    int stepUntil(const bool& done, int limit = 60) {
        for (int n = 1; n <= limit; ++n) {
            desktop::HostJvm::advanceFrame(++frame_);
            harness_.step();
            if (done) return n;
        }
        return -1;
    }

    KRIosAndroid& px() { return *KRIosAndroid::GetInstance(); }

    mrtest::Harness harness_;
    static inline bool started_ = false;
    static inline std::string error_;
    static inline std::string dataDir_;
    static inline uint64_t frame_ = 0;
};

TEST_F(PlatformBridgeTest, CreditsAreConsumedOnTheAnswerThreadAndRefusedBelowZero) {
    const int start = px().PXGetCurrentCredit();
    ASSERT_GT(start, 0);
    const std::thread::id gameThread = std::this_thread::get_id();
    struct Answer {
        bool done = false, ok = false;
        std::thread::id thread;
    };
    auto consume = [&](int amount, Answer& a) {
        px().PXAsyncConsumeCredit(amount, "revive", [&a](bool ok) {
            a.done = true;
            a.ok = ok;
            a.thread = std::this_thread::get_id();
        });
        EXPECT_FALSE(a.done) << "a request returns before its answer";
        return stepUntil(a.done);
    };

    Answer tooMuch;
    EXPECT_EQ(consume(start + 1, tooMuch), kDelay) << "the answer comes after the platform's delay";
    EXPECT_FALSE(tooMuch.ok);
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
        EXPECT_EQ(info.ranks[i].rank, int(i) + 1);
        EXPECT_FALSE(info.ranks[i].name.empty());
        EXPECT_EQ(info.ranks[i].avatar.rfind("desktop://avatar/", 0), 0u);
        if (i > 0) {
            EXPECT_LE(info.ranks[i].score, info.ranks[i - 1].score);
        }
        players += info.ranks[i].uid == 777;
    }
    EXPECT_EQ(players, 1);
}

TEST_F(PlatformBridgeTest, EveryCallIntoJavaCanBeTraced) {
    std::vector<std::string> calls;
    desktop::HostJvm::traceCalls([&](const std::string& line) { calls.push_back(line); });
    px().PXTriggerScoreChange(12, 3);
    px().PXAsyncConsumeCredit(2, "buy Mia", [](bool) {});
    px().PXGetLanguage();
    desktop::HostJvm::traceCalls(nullptr);
    px().PXTriggerBattleStart();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "PXTriggerScoreChange 12 3");
    EXPECT_EQ(calls[1].substr(0, 21), "PXAsyncConsumeCredit ");
    EXPECT_NE(calls[1].find(" 2 \"buy Mia\""), std::string::npos) << calls[1];
    EXPECT_EQ(calls[2], "PXGetLanguage");
}

}  // namespace
