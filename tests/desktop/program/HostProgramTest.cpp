// The marblerush program as people run it: options, scripts, screenshots, automatic play and
// the layout gallery. Each run is a child process with its own Java VM and data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "tests/desktop/program/ProgramRun.h"
#include "testing/Harness.h"
#include "testing/Sanitized.h"

namespace {

using desktoptest::ProgramRun;
using desktoptest::runProgram;

class HostProgramTest : public testing::Test {
protected:
    void SetUp() override { dir_ = mrtest::makeTempDir("marblerush-host"); }
    void TearDown() override { mrtest::removeTree(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // Headless, silent, in this test's own data folder.
    std::vector<std::string> base(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--headless", "--data-dir", path("data")};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::string dir_;
};

// "<frame> call PXTriggerScoreChange <total> <added>" lines: the run's scores in order.
std::vector<int> scoresOf(const ProgramRun& run) {
    std::vector<int> totals;
    const std::regex score(R"(^\d+ call PXTriggerScoreChange (\d+) (\d+)$)");
    for (const std::string& line : run.outLines()) {
        std::smatch m;
        if (std::regex_match(line, m, score)) totals.push_back(std::stoi(m[1]));
    }
    return totals;
}

TEST_F(HostProgramTest, HelpListsTheOptions) {
    const ProgramRun run = runProgram({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("--headless"), std::string::npos);
    EXPECT_NE(run.out.find("--gallery DIR"), std::string::npos);
    EXPECT_NE(run.out.find("Z or Space small jump"), std::string::npos);
    EXPECT_NE(run.out.find("X large jump"), std::string::npos);
    EXPECT_NE(run.out.find("Enter the screen's main button"), std::string::npos);
}

TEST_F(HostProgramTest, ABadOptionStopsWithItsReason) {
    const ProgramRun run = runProgram({"--size", "big"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("bad value 'big' for --size"), std::string::npos) << run.err;
}

TEST_F(HostProgramTest, JvmOptionsReachTheVm) {
    // One the VM refuses stops the start; one it takes (the compilers back) runs as before.
    const ProgramRun refused = runProgram(base({"--frames", "5", "--jvm-option", "-XX:+NoSuchVmOption"}));
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("Java VM"), std::string::npos) << refused.err;
    const ProgramRun taken = runProgram(base({"--frames", "5", "--jvm-option", "-Xmixed"}));
    EXPECT_EQ(taken.exitCode, 0) << taken.err;
}

TEST_F(HostProgramTest, AnUnreadableScriptLineStopsTheRunWithItsNumber) {
    desktoptest::writeFile(path("in.txt"), "# start\n10 left\n20 jump 3\n30 quit\n");
    const ProgramRun run = runProgram(base({"--script", path("in.txt")}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(path("in.txt") + ":3: unknown command 'jump'"), std::string::npos) << run.err;
}

TEST_F(HostProgramTest, AScriptThatIsAFolderStopsTheRun) {
    const ProgramRun run = runProgram(base({"--script", dir_}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot read the script " + dir_ + ": it is a folder"), std::string::npos) << run.err;
}

TEST_F(HostProgramTest, ScriptedScreenshotsLandBelowTheOutputFolder) {
    desktoptest::writeFile(path("in.txt"), "5 screenshot early.png\n60 screenshot later/logo.png\n61 quit\n");
    const ProgramRun run =
        runProgram(base({"--size", "568x320", "--script", path("in.txt"), "--output-dir", path("shots")}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(desktoptest::pngSize(path("shots/early.png")), std::make_pair(568, 320));
    EXPECT_EQ(desktoptest::pngSize(path("shots/later/logo.png")), std::make_pair(568, 320));
}

TEST_F(HostProgramTest, NoDisplayFallsBackToHeadless) {
    const ProgramRun run = runProgram({"--mute", "--frames", "10", "--data-dir", path("data")},
                                      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("running headless"), std::string::npos) << run.err;
}

TEST_F(HostProgramTest, AutomaticPlayReachesTheScoreLimitWithoutDying) {
    const ProgramRun run = runProgram(base({"--autoplay", "--seed", "7", "--param", "s_scoreUpperLimit=30",
                                            "--trace-platform", "--frames", "20000"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<int> scores = scoresOf(run);
    ASSERT_FALSE(scores.empty()) << run.out;
    EXPECT_GE(scores.back(), 30) << "a death would have ended the run below the limit";
    for (size_t i = 1; i < scores.size(); ++i) {
        EXPECT_GT(scores[i], scores[i - 1]) << "one run, always scoring";
    }
    const std::vector<std::string> lines = run.outLines();
    EXPECT_LT(std::stoull(lines.back()), 20000u) << "it stopped by itself after its run";
    // Events of the run itself, where the game sends them.
    if (run.out.find(" scene ") != std::string::npos) {
        EXPECT_NE(run.out.find(" limit 30"), std::string::npos);
        EXPECT_EQ(run.out.find(" gap "), std::string::npos);
        EXPECT_EQ(run.out.find(" timeout"), std::string::npos);
    }
}

// "<frame> call <method> ..." lines of one method: their frames and the rest of each line.
std::vector<std::pair<uint64_t, std::string>> callsOf(const ProgramRun& run, const std::string& method) {
    std::vector<std::pair<uint64_t, std::string>> calls;
    const std::regex call("^(\\d+) call " + method + "(.*)$");
    for (const std::string& line : run.outLines()) {
        std::smatch m;
        if (std::regex_match(line, m, call)) calls.emplace_back(std::stoull(m[1]), m[2]);
    }
    return calls;
}

// Wider than the tap-to-continue prompt's panel reaches from the left edge to the middle.
TEST_F(HostProgramTest, AutomaticPlayGetsPastThePromptOnVeryWideScreens) {
    for (const char* size : {"2840x640", "1136x250"}) {
        SCOPED_TRACE(size);
        const ProgramRun run = runProgram(base({"--autoplay", "--runs", "1", "--size", size, "--param",
                                                "s_scoreUpperLimit=5", "--trace", "--frames", "6000"}));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(", [1-9][0-9]* runs played"))) << run.err;
        const std::vector<std::string> lines = run.outLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_LT(std::stoull(lines.back()), 6000u) << "it stopped by itself after its run";
    }
}

// A fall brings the revive offer at once (s_tipsRevive=0); paying with credits on the slow
// platform, whose answers come after both time-outs here: at 0.1 s the second tap's request times
// out too and the grant is kept for a later tap, at 0.3 s the second tap is still waiting for it.
TEST_F(HostProgramTest, TheAutomaticPlayerFallsAndPaysForTheReviveWithCredits) {
    struct Case {
        const char* name;
        bool pays;
        const char* timeout;
    };
    for (const Case& c : {Case{"declines", false, "s_requestTimeout=0.3"}, Case{"kept", true, "s_requestTimeout=0.1"},
                          Case{"waited for", true, "s_requestTimeout=0.3"}}) {
        SCOPED_TRACE(c.name);
        const std::string data = path(std::string("data-") + c.name);
        std::vector<std::string> args = {"--headless", "--data-dir", data, "--fall-at", "3", "--runs", "2", "--param",
                                         "s_scoreUpperLimit=12", "--param", "s_tipsRevive=0", "--param", c.timeout,
                                         "--platform-scenario", "slow", "--trace-store", "--trace-platform",
                                         "--frames", "20000"};
        if (c.pays) args.push_back("--pay-credits");
        const ProgramRun run = runProgram(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::regex event(R"(^\d+ (revive-offer|grant revive 10|revive|gameover \d+|store-durable \d+)( \d+)?$)");
        std::vector<std::string> events;
        for (const std::string& line : run.outLines()) {
            std::smatch m;
            if (std::regex_match(line, m, event)) events.push_back(m[1].str().rfind("store-durable", 0) == 0 ? "durable" : m[1].str());
        }
        const std::string seen = testing::PrintToString(events);
        const auto count = [&](const std::string& e) { return std::count(events.begin(), events.end(), e); };
        EXPECT_EQ(count("revive-offer"), 2) << seen;
        EXPECT_EQ(callsOf(run, "PXAsyncConsumeCredit").size(), c.pays ? 2u : 0u) << run.out;
        EXPECT_EQ(count("grant revive 10"), c.pays ? 2 : 0) << seen;
        EXPECT_EQ(count("revive"), c.pays ? 2 : 0) << seen;
        // Each grant is flushed durably before the run goes on; a declined offer ends the run at
        // the fall, a paid one at the limit.
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i] != "grant revive 10") continue;
            const auto next = std::find_if(events.begin() + long(i) + 1, events.end(),
                                           [](const std::string& e) { return e == "durable" || e.rfind("gameover", 0) == 0; });
            EXPECT_TRUE(next != events.end() && *next == "durable") << seen;
        }
        for (const std::string& e : events) {
            if (e.rfind("gameover", 0) == 0) {
                EXPECT_EQ(e == "gameover 12", c.pays) << seen;
            }
        }
        // The platform's books: what it took is what was granted.
        const std::string platform = desktoptest::readFile(data + "/platform.properties");
        EXPECT_NE(platform.find(c.pays ? "creditsConsumed=20" : "credit=100"), std::string::npos) << platform;
    }
}

TEST_F(HostProgramTest, AScriptedRunThatStopsJumpingTimesOut) {
    // A first run, so that the first-run guide is behind us.
    ASSERT_EQ(runProgram(base({"--autoplay", "--param", "s_scoreUpperLimit=3", "--frames", "5000"})).exitCode, 0);
    // Past the tap-to-continue prompt, the main menu's start button (its place in "MainUI.xml"),
    // one small jump, then nothing.
    desktoptest::writeFile(path("in.txt"),
                           "180 tap 568 320\n220 tap 568 320\n260 tap 568 320\n"
                           "330 tap 568 170\n"
                           "500 left\n"
                           "900 quit\n");
    const ProgramRun run = runProgram(base({"--script", path("in.txt"), "--seed", "5", "--trace-platform"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto scores = callsOf(run, "PXTriggerScoreChange");
    ASSERT_EQ(scores.size(), 1u) << run.out;
    EXPECT_EQ(scores[0].first, 500u) << "the jump of the scripted tap";
    EXPECT_EQ(scores[0].second, " 1 1");
    const auto submits = callsOf(run, "PXAsyncSubmitScore");
    ASSERT_EQ(submits.size(), 1u) << "the run ended and its score went to the platform";
    EXPECT_EQ(submits[0].second.substr(submits[0].second.size() - 2), " 1");
    // The allowance of 1.5 s after landing, the fall, and the second before the result screen.
    EXPECT_GT(submits[0].first, 500u + 90u);
    EXPECT_LT(submits[0].first, 500u + 300u);
    if (run.out.find(" scene ") != std::string::npos) {
        EXPECT_NE(run.out.find(" timeout"), std::string::npos);
    }
}

TEST_F(HostProgramTest, ThePlatformScenarioShapesWhatTheRankPanelAsksFor) {
    // Past the tap-to-continue prompt, the main menu's ranking button (its place in "MainUI.xml").
    desktoptest::writeFile(path("in.txt"),
                           "180 tap 568 320\n220 tap 568 320\n260 tap 568 320\n330 tap 1060 570\n700 quit\n");
    // not-ranked: no own row, so no countdown and no first-open rules dialog. reset-soon: the
    // one-second countdown runs out, the panel reloads once into a new week. reset-now: at zero
    // from the start, the panel waits for its back-off (24 s at least) before it asks again.
    struct Case {
        const char* scenario;
        size_t minLists, maxLists;
        bool rules;
    };
    for (const Case& c : {Case{"not-ranked", 1, 1, false}, Case{"reset-soon", 2, 2, true}, Case{"reset-now", 1, 1, true}}) {
        SCOPED_TRACE(c.scenario);
        const ProgramRun run = runProgram({"--headless", "--data-dir", path(std::string("data-") + c.scenario), "--script",
                                           path("in.txt"), "--trace-platform", "--platform-scenario", c.scenario});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lists = callsOf(run, "PXAsyncRankList");
        EXPECT_GE(lists.size(), c.minLists) << run.out;
        EXPECT_LE(lists.size(), c.maxLists) << run.out;
        EXPECT_EQ(!callsOf(run, "PXAsyncGetRankingAward").empty(), c.rules);
    }
    const ProgramRun unknown = runProgram(base({"--frames", "5", "--platform-scenario", "nope"}));
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown platform scenario 'nope'"), std::string::npos) << unknown.err;
}

TEST_F(HostProgramTest, ARevivedVideoThatClosesEarlyOrFailsEndsTheRun) {
    // A first run, so that the first-run guide is behind us.
    ASSERT_EQ(runProgram(base({"--autoplay", "--param", "s_scoreUpperLimit=3", "--frames", "5000"})).exitCode, 0);
    // Start, one small jump, stand until the time runs out, then the offer's video button (its
    // place in "Revive.xml", the dialog centred).
    desktoptest::writeFile(path("in.txt"),
                           "180 tap 568 320\n220 tap 568 320\n260 tap 568 320\n330 tap 568 170\n500 left\n"
                           "760 tap 698 230\n1100 quit\n");
    struct Case {
        const char* scenario;
        const char* outcome;  // trace event after the video
    };
    for (const Case& c : {Case{"default", "revive"}, Case{"video-closed", "gameover"}, Case{"video-fails", "gameover"}}) {
        SCOPED_TRACE(c.scenario);
        const ProgramRun run = runProgram(base({"--script", path("in.txt"), "--trace", "--trace-platform", "--param",
                                                "s_tipsRevive=0", "--platform-scenario", c.scenario}));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto played = callsOf(run, "ADSVunglePlayVedio");
        ASSERT_EQ(played.size(), 1u) << run.out;
        const std::regex event("^(\\d+) (revive|gameover)( .*)?$");
        std::string after;
        for (const std::string& line : run.outLines()) {
            std::smatch m;
            if (std::regex_match(line, m, event) && std::stoull(m[1]) > played[0].first && after.empty()) after = m[2];
        }
        EXPECT_EQ(after, c.outcome) << run.out;
    }
}

TEST_F(HostProgramTest, BackgroundHoldsTheGameUntilItComesBack) {
    auto loaded = [&](const std::string& script, const char* data) {
        desktoptest::writeFile(path("in.txt"), script);
        const ProgramRun run = runProgram({"--headless", "--data-dir", path(data), "--script", path("in.txt"),
                                           "--trace-platform"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    };
    const ProgramRun plain = loaded("300 quit\n", "a");
    const ProgramRun paused = loaded("20 background\n21 background\n80 foreground\n300 quit\n", "b");
    const auto before = callsOf(plain, "PXOnGameLoaded"), after = callsOf(paused, "PXOnGameLoaded");
    ASSERT_EQ(before.size(), 1u) << plain.out;
    ASSERT_EQ(after.size(), 1u) << paused.out;
    EXPECT_EQ(after[0].first, before[0].first + 60) << "no frame of the game ran in the background";
    // Going away leaves the reward notices with the platform, once per time.
    const auto notices = callsOf(paused, "PXDelayPush");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0].first, 20u);
    EXPECT_EQ(std::count_if(notices.begin(), notices.end(), [](const auto& c) { return c.first == 21u; }), 0);
}

TEST_F(HostProgramTest, TheSameSeedPlaysTheSameRuns) {
    auto play = [&](const char* data) {
        const ProgramRun run = runProgram({"--headless", "--data-dir", path(data), "--autoplay", "--runs", "2",
                                           "--seed", "11", "--param", "s_scoreUpperLimit=20", "--trace-platform",
                                           "--frames", "20000"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string kept;  // lines without wall-clock times
        for (const std::string& l : run.outLines())
            if (l.find("PXDelayPush") == std::string::npos) kept += l + "\n";
        return kept;
    };
    const std::string first = play("a");
    EXPECT_NE(first.find("PXTriggerBattleStart"), std::string::npos);
    EXPECT_EQ(first, play("b"));
}

TEST_F(HostProgramTest, TheGalleryDrawsEveryLayoutInItsLanguagesAndThreeShapes) {
    // Unoptimised, the whole gallery takes minutes; the sanitizer build walks the same screens
    // through the layout check's tests.
    if (mrtest::kSanitized) GTEST_SKIP() << "the optimised build draws the whole gallery";
    // The layouts the store lists.
    const std::string desc = desktoptest::readFile(std::string(MR_AUTHORED_ASSETS_DIR) + "/TovaEditor/UIEditorDesc.xml");
    std::set<std::string> layouts;
    const std::regex row(R"(<ROW\s+name="([^"]+)\.xml")");
    for (auto it = std::sregex_iterator(desc.begin(), desc.end(), row); it != std::sregex_iterator(); ++it)
        layouts.insert((*it)[1]);
    ASSERT_FALSE(layouts.empty());
    // A player's folder, named as the data folder: the gallery's sample values never reach it.
    const std::string store = path("data/UserDefaults.dat");
    std::filesystem::create_directories(path("data"));
    desktoptest::writeFile(path("data/.keep"), "");
    const std::string progress = "eng-userdefaults 1\n7 2\ns_gold3\nend\n";
    desktoptest::writeFile(store, progress);
    const ProgramRun run = runProgram(base({"--gallery", path("gallery")}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(desktoptest::readFile(store), progress);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path("data"))) ++entries;
    EXPECT_EQ(entries, 2u) << "nothing written in the data folder";
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(path("gallery")))
        pictures.push_back(entry.path().filename().string());
    const std::vector<std::pair<std::string, std::pair<int, int>>> shapes = {
        {"4x3", {1024, 768}}, {"16x9", {1136, 640}}, {"19.5x9", {1560, 720}}};
    auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (const std::string& layout : layouts)
        for (const std::string language : {"en", "zh"}) {
            // A layout of one language is drawn in that language only.
            if (endsWith(layout, language == "en" ? "_CN" : "_EN")) continue;
            for (const auto& [shape, size] : shapes) {
                // "<layout>_<state>_<language>_<shape>.png"; "RankUser" must not match "RankUser2".
                auto drawn = [&, shape = shape](const std::string& file) {
                    return file.rfind(layout + "_", 0) == 0 && endsWith(file, "_" + language + "_" + shape + ".png") &&
                           file.size() > layout.size() + language.size() + shape.size() + 7;
                };
                const auto it = std::find_if(pictures.begin(), pictures.end(), drawn);
                ASSERT_NE(it, pictures.end()) << layout << " " << language << " " << shape;
                EXPECT_EQ(desktoptest::pngSize(path("gallery/" + *it)), size) << *it;
            }
        }
    // The layout check's findings go beside the pictures.
    EXPECT_NE(run.err.find("layout check: "), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(path("gallery/layout-check.txt")));
}

}  // namespace
