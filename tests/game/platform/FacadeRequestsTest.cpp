// Asynchronous requests: ids, forwarding to Java, and the way answers reach completions.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>

#include "tests/game/platform/PlatformTestFixture.h"
#include "tests/game/platform/RequestKinds.h"

// Requests go out through px(), and the tests then play the Java side by calling the matching
// callback on java(). The two halves are tied together by the request id, which the fake records
// as the first argument and lastId() reads back. An answer does not run its completion at once: it
// waits until step() runs the tasks posted to the game thread, so checks on delivered values
// follow step(). Ids and pending requests belong to the facade, which the fixture destroys around
// each test, so numbering begins again at 1.
TEST_F(PlatformTest, RequestIdsStartAtOneAndAreSharedByAllKinds) {
    px().PXAsyncRankList([](bool, bool, const RankInfo&) {});
    px().PXAsyncSubmitScore(10, [](bool, const SubmitScoreInfo&, int) {});
    px().PXAsyncRankList([](bool, bool, const RankInfo&) {});
    // Arguments are recorded as text with the id first. The second rank list call carries 3, not
    // 2, because the score request in between took 2.
    EXPECT_EQ(fake().callsTo("PXAsyncRankList")[0].args, Args{"1"});
    EXPECT_EQ(fake().callsTo("PXAsyncSubmitScore")[0].args, (Args{"2", "10"}));
    EXPECT_EQ(fake().callsTo("PXAsyncRankList")[1].args, Args{"3"});
}

TEST_F(PlatformTest, EveryKindSendsItsArgumentsAndItsAnswerReachesOnlyItsCompletion) {
    const std::vector<RequestKind> kinds = allKinds();
    ASSERT_EQ(kinds.size(), 25u);
    // A real bool array, zeroed by the trailing (), since std::vector<bool> yields proxy objects
    // instead of bool elements that a completion could set.
    std::unique_ptr<bool[]> called(new bool[kinds.size()]());
    std::vector<int> ids;
    for (size_t i = 0; i < kinds.size(); ++i) {
        kinds[i].request(px(), called[i]);
        const std::vector<PlatformFake::Call> calls = fake().callsTo(kinds[i].javaMethod);
        // The fake is not reset inside the loop, so a count of one also demands that no earlier
        // kind used the same Java method. The assertion stops the test before calls[0] could be
        // read from an empty list.
        ASSERT_EQ(calls.size(), 1u) << kinds[i].javaMethod;
        Args expected = kinds[i].args;
        // The ids follow the order of the requests: the kind at index 0 expects "1" in front of
        // its own arguments, the kind at index 24 expects "25".
        expected.insert(expected.begin(), std::to_string(i + 1));
        EXPECT_EQ(calls[0].args, expected) << kinds[i].javaMethod;
        ids.push_back(int(i) + 1);
    }
    EXPECT_EQ(px().pendingRequestCount(), kinds.size());

    for (size_t i = 0; i < kinds.size(); ++i) {
        kinds[i].answer(java(), ids[i]);
        EXPECT_FALSE(called[i]) << "answered before the game thread ran: " << kinds[i].javaMethod;
        step();
        // Checking the whole array after each answer exposes a misrouted one. After the answer for
        // i = 2, flags 0 to 2 must be set and flags 3 to 24 still clear.
        for (size_t k = 0; k < kinds.size(); ++k)
            EXPECT_EQ(bool(called[k]), k <= i) << "answer to " << kinds[i].javaMethod << ", completion " << k;
    }
    EXPECT_EQ(px().pendingRequestCount(), 0u);
}

// Completions run in the order of the answers, not of the requests, and the id alone decides which
// completion gets which text.
TEST_F(PlatformTest, TwoPendingRequestsOfOneKindAnsweredInReverseOrder) {
    std::vector<std::string> seen;
    px().PXAsyncGetUserKV("a", [&](bool, const std::string& t) { seen.push_back("first:" + t); });
    // Read before the second request goes out, because lastId() gives the latest id recorded for
    // the method.
    const int first = lastId("PXAsyncGetUserKV");
    px().PXAsyncGetUserKV("b", [&](bool, const std::string& t) { seen.push_back("second:" + t); });
    const int second = lastId("PXAsyncGetUserKV");
    java().PXAsyncGetUserKVCallback(second, true, "B");
    java().PXAsyncGetUserKVCallback(first, true, "A");
    step();
    EXPECT_EQ(seen, (std::vector<std::string>{"second:B", "first:A"}));
}

TEST_F(PlatformTest, AnswerForUnknownIdOrASecondAnswerIsDropped) {
    int calls = 0;
    px().PXAsyncRankList([&](bool, bool, const RankInfo&) { ++calls; });
    const int id = lastId("PXAsyncRankList");
    // The one request has id 1, so 101 was never issued. The stray answer must neither run the
    // completion nor use up the pending entry.
    java().PXAsyncRankListCallback(id + 100, true, false, "{}");
    step();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(px().pendingRequestCount(), 1u);
    // Both answers are queued before the step. The first one consumes the pending entry, so the
    // second finds nothing to run and the count stays at 1.
    java().PXAsyncRankListCallback(id, true, false, "{}");
    java().PXAsyncRankListCallback(id, true, false, "{}");
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(px().pendingRequestCount(), 0u);
}

TEST_F(PlatformTest, OkTrueWithEmptyOrBadTextGivesDefaultsAndOkFalseIsNotParsed) {
    struct Case {
        bool ok;
        std::string text;
        int expectedTs;
    };
    // The last two rows share one text: with ok false the record keeps ts 0, with ok true it gets
    // 5. Bad text does not turn ok into false.
    const Case cases[] = {{true, "", 0}, {true, "not json", 0}, {false, R"({"ts":5})", 0}, {true, R"({"ts":5})", 5}};
    for (const Case& c : cases) {
        // Starting from the opposite flag, and from a ts of -1 that no row expects, makes the
        // checks fail if the completion never runs.
        bool gotOk = !c.ok;
        RemoteTime got;
        got.ts = -1;
        px().PXAsyncGetRemoteTime([&](bool ok, const RemoteTime& t) {
            gotOk = ok;
            got = t;
        });
        java().PXAsyncGetRemoteTimeCallback(lastId("PXAsyncGetRemoteTime"), c.ok, c.text);
        step();
        EXPECT_EQ(gotOk, c.ok) << c.text;
        EXPECT_EQ(got.ts, c.expectedTs) << c.text;
    }
}

// Plain text answers skip the rule for records: a false flag does not blank them, so an error
// message or a path still arrives.
TEST_F(PlatformTest, RawTextsArePassedOnWhateverTheFlag) {
    // Starts true so that the false checked below must have come from the answer.
    bool ok = true;
    std::string got;
    px().PXAsyncSetUserKV("k", "v", [&](bool o, const std::string& t) {
        ok = o;
        got = t;
    });
    java().PXAsyncSetUserKVCallback(lastId("PXAsyncSetUserKV"), false, "server said no");
    std::string path, url;
    px().PXAsyncLoadURLImage("http://a/b.png", [&](bool, const std::string& p, const std::string& u) {
        path = p;
        url = u;
    });
    java().PXAsyncLoadURLImageCallback(lastId("PXAsyncLoadURLImage"), false, "/cache/b.png", "http://a/b.png");
    step();
    EXPECT_FALSE(ok);
    EXPECT_EQ(got, "server said no");
    EXPECT_EQ(path, "/cache/b.png");
    EXPECT_EQ(url, "http://a/b.png");
}

TEST_F(PlatformTest, SecondFlagAndExtraIntegerArePassedOn) {
    const std::string json = R"({"daily":{"ranking":4,"rewards":{"1100":9}}})";
    struct Case {
        bool ok, flag;
        int expectedRanking;
    };
    // The record is filled only when both flags are true. The same JSON with ranking 4 gives 0 as
    // soon as either is false, while the second flag itself is handed over unchanged.
    for (const Case c : {Case{true, true, 4}, Case{true, false, 0}, Case{false, true, 0}}) {
        bool gotFlag = !c.flag;
        RankingBetterAwardInfo got;
        px().PXAsyncGetRankingBetterAward(2, [&](bool, bool flag, const RankingBetterAwardInfo& info) {
            gotFlag = flag;
            got = info;
        });
        java().PXAsyncGetRankingBetterAwardCallback(lastId("PXAsyncGetRankingBetterAward"), c.ok, c.flag, json);
        step();
        EXPECT_EQ(gotFlag, c.flag);
        EXPECT_EQ(got.dailyRanking, c.expectedRanking) << c.ok << c.flag;
    }

    bool rankFlag = false;
    px().PXAsyncRankList([&](bool, bool flag, const RankInfo&) { rankFlag = flag; });
    java().PXAsyncRankListCallback(lastId("PXAsyncRankList"), true, true, "{}");
    int extra = 0;
    SubmitScoreInfo score;
    px().PXAsyncSubmitScore(50, [&](bool, const SubmitScoreInfo& s, int e) {
        score = s;
        extra = e;
    });
    // The 42 travels beside the JSON as a separate integer, so it must arrive without being a
    // member of the score record.
    java().PXAsyncSubmitScoreCallback(lastId("PXAsyncSubmitScore"), true, R"({"win":true,"stake":7})", 42);
    step();
    EXPECT_TRUE(rankFlag);
    EXPECT_EQ(extra, 42);
    EXPECT_TRUE(score.win);
    EXPECT_EQ(score.stake, 7);
}

TEST_F(PlatformTest, RankListEdgeCases) {
    struct Case {
        const char* json;
        std::vector<int> ranks;
    };
    // A "ranks" member that is an object instead of an array gives an empty list. Users sent as 3,
    // 1, 2 are delivered in ascending rank.
    const Case cases[] = {
        {R"({"ranks":{"rank":1}})", {}},
        {R"({"ranks":[{"rank":3,"uid":30},{"rank":1,"uid":10},{"rank":2,"uid":20}]})", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        RankInfo got;
        px().PXAsyncRankList([&](bool, bool, const RankInfo& info) { got = info; });
        java().PXAsyncRankListCallback(lastId("PXAsyncRankList"), true, false, c.json);
        step();
        std::vector<int> ranks;
        for (const RankUserInfo& u : got.ranks) {
            ranks.push_back(u.rank);
            // Each uid is ten times its rank, so a sort that moved the ranks without the rest of
            // the user would leave, say, rank 1 with uid 30.
            EXPECT_EQ(u.uid, u.rank * 10) << "user fields travel with their rank";
        }
        EXPECT_EQ(ranks, c.ranks) << c.json;
    }
}

TEST_F(PlatformTest, EachRankListAnswerShowsOnlyItsOwnUsers) {
    // name, avatar, guest of each user, in rank order
    using User = std::tuple<std::string, std::string, bool>;
    struct Case {
        bool ok;
        std::string json;
        int timeToWeekly;
        std::vector<User> users;
    };
    // Forty characters exceed what the common standard libraries store inside the string object
    // itself, so this name needs heap storage.
    const std::string longName(40, 'n');
    const Case cases[] = {
        {true, R"({"timeToWeekly":9,"ranks":[{"rank":2,"name":"b","guest":true},{"rank":1,"name":")" + longName +
                   R"(","avatar":"http://img.example/a/1.png"}]})",
         9, {User{longName, "http://img.example/a/1.png", false}, User{"b", "", true}}},
        {false, R"({"ranks":[{"rank":1,"name":"d"}]})", 0, {}},
        // Fewer users, members missing: nothing of the answer before shows.
        {true, R"({"ranks":[{"rank":1}]})", 0, {User{"", "", false}}},
        {true, R"({"ranks":[{"rank":1,"name":"c","guest":true},{"rank":2,"guest":false}]})", 0,
         {User{"c", "", true}, User{"", "", false}}},
        {true, "{", 0, {}},
        {true, R"({"timeToWeekly":4,"ranks":[{"rank":1}]})", 4, {User{"", "", false}}},
    };
    // The order of the rows matters: they run on one facade, so values left over from a longer or
    // fuller answer would show up in the rows that follow.
    for (const Case& c : cases) {
        RankInfo got;
        got.timeToWeekly = -1;
        px().PXAsyncRankList([&](bool, bool, const RankInfo& info) { got = info; });
        java().PXAsyncRankListCallback(lastId("PXAsyncRankList"), c.ok, false, c.json);
        step();
        EXPECT_EQ(got.timeToWeekly, c.timeToWeekly) << c.json;
        std::vector<User> users;
        for (const RankUserInfo& u : got.ranks) users.emplace_back(u.name, u.avatar, u.guest);
        EXPECT_EQ(users, c.users) << c.json;
    }
}

TEST_F(PlatformTest, UnparsedOtherUserKeepsTheDefaultName) {
    OtherUserInfo got;
    got.name = "changed";
    px().PXAsyncOtherUserInfo(5, [&](bool, const OtherUserInfo& info) { got = info; });
    // The text is valid JSON but not an object, so the completion gets a default record. The
    // default name is not empty, and "changed" proves that it was really delivered.
    java().PXAsyncOtherUserInfoCallback(lastId("PXAsyncOtherUserInfo"), true, "[1,2]");
    step();
    EXPECT_EQ(got.name, "MintLeaf");
    EXPECT_TRUE(got.games.empty());
}

TEST_F(PlatformTest, AnswersFromEightThreadsAllReachTheirCompletionsOnTheGameThread) {
    constexpr int kThreads = 8, kPerThread = 50;
    const std::thread::id gameThread = std::this_thread::get_id();
    // Indexed directly by request id, which starts at 1, so slot 0 stays unused and 8 * 50
    // requests need 401 entries.
    std::vector<int> delivered(kThreads * kPerThread + 1, 0);
    int offThread = 0;
    for (int i = 0; i < kThreads * kPerThread; ++i) {
        px().PXAsyncGetRemoteTime([&](bool ok, const RemoteTime& t) {
            if (std::this_thread::get_id() != gameThread) ++offThread;
            // The range check keeps a wrong ts from indexing outside the vector. The plain
            // counters need no lock because completions run on the game thread.
            if (ok && t.ts >= 1 && t.ts < int(delivered.size())) ++delivered[t.ts];
        });
    }
    std::vector<std::thread> threads;
    // Holds the threads back until all have been created, so that their answers really overlap.
    std::atomic<bool> go{false};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int k = 0; k < kPerThread; ++k) {
                // Gives each thread its own block of ids: thread 0 answers 1 to 50 and thread 7
                // answers 351 to 400, with no overlap.
                const int id = t * kPerThread + k + 1;
                KRAndroidCpp::toIns()->PXAsyncGetRemoteTimeCallback(id, true, "{\"ts\":" + std::to_string(id) + "}");
            }
        });
    }
    go = true;
    // Joining first ensures that every answer has been posted before the single step that must
    // deliver them all.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(px().pendingRequestCount(), size_t(kThreads * kPerThread)) << "nothing runs before the frame";
    step();
    EXPECT_EQ(offThread, 0);
    for (size_t id = 1; id < delivered.size(); ++id) EXPECT_EQ(delivered[id], 1) << "request " << id;
    EXPECT_EQ(px().pendingRequestCount(), 0u);
}

TEST_F(PlatformTest, AnswersQueuedForADestroyedFacadeAreDropped) {
    int calls = 0;
    px().PXAsyncRankList([&](bool, bool, const RankInfo&) { ++calls; });
    // The id can be written as 1 because this is the first request of a fresh facade.
    java().PXAsyncRankListCallback(1, true, false, "{}");
    KRIosAndroid::destroyInstance();
    // The new facade hands out id 1 again, so matching by id alone would give it the old answer.
    // The total tells the failures apart: 1 means the old completion ran, 10 the new one.
    px().PXAsyncRankList([&](bool, bool, const RankInfo&) { calls += 10; });  // the new facade's id 1
    step();
    EXPECT_EQ(calls, 0);
}
