// A whole challenge in the marblerush program against the simulated platform: signing in,
// inviting a player from the rank list and playing for it up to the waiting dialog, and
// accepting a received challenge and playing it up to the result dialog. Taps are at the
// buttons' places in the layouts (dialogs end their opening at 1.16 times their size about the
// window's centre); the trace tells what the game asked of the platform and which dialogs opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "tests/desktop/program/ProgramRun.h"
#include "testing/Harness.h"

namespace {

using desktoptest::ProgramRun;
using desktoptest::runProgram;

// One trace line: its frame and the rest after the frame.
struct Line {
    uint64_t frame;
    std::string text;
};

std::vector<Line> traceOf(const ProgramRun& run) {
    std::vector<Line> lines;
    const std::regex line(R"(^(\d+) (.*)$)");
    for (const std::string& l : run.outLines()) {
        std::smatch m;
        if (std::regex_match(l, m, line)) lines.push_back({std::stoull(m[1]), m[2]});
    }
    return lines;
}

// Index of the first line at or after `from` that matches `pattern` entirely; -1 when none.
long find(const std::vector<Line>& lines, const std::string& pattern, long from = 0, std::smatch* match = nullptr) {
    const std::regex re(pattern);
    for (size_t i = size_t(std::max(from, 0L)); i < lines.size(); ++i) {
        std::smatch m;
        if (std::regex_match(lines[i].text, m, re)) {
            if (match) *match = m;
            return long(i);
        }
    }
    return -1;
}

long count(const std::vector<Line>& lines, const std::string& pattern) {
    const std::regex re(pattern);
    return std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return std::regex_match(l.text, re); });
}

// The main menu with the first-run guide behind it: past the three tap-to-continue prompts, the
// challenge button (signed out: the log-in prompt), its log-in button (the platform signs in 12
// frames later).
const char* const kSignIn =
    "180 tap 568 320\n220 tap 568 320\n260 tap 568 320\n"
    "330 tap 1060 450\n"
    "390 tap 429 216\n";

// After the dialog's request: one small jump, then the step allowance runs out and the run ends.
const char* const kPlayAndStop = "900 left\n1300 quit\n";

// A rank or challenge row's button: rows of 80 points from 160 below the top, the button 530 in.
std::string rowButton(int row) { return "798 " + std::to_string(440 - 80 * row); }

class ChallengeEndToEndTest : public testing::Test {
protected:
    void SetUp() override { dir_ = mrtest::makeTempDir("marblerush-challenge"); }
    void TearDown() override { mrtest::removeTree(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A fresh data folder that has had one automatic run, then `script` in it. The reward notices
    // of the rank panel are left out so that they do not stand over the list.
    ProgramRun play(const std::string& data, const std::string& script) {
        const std::vector<std::string> base = {"--headless", "--mute", "--data-dir", path(data)};
        std::vector<std::string> first = base;
        first.insert(first.end(), {"--autoplay", "--param", "s_scoreUpperLimit=3", "--frames", "5000"});
        EXPECT_EQ(runProgram(first).exitCode, 0);
        desktoptest::writeFile(path(data + ".txt"), script);
        std::vector<std::string> args = base;
        args.insert(args.end(), {"--script", path(data + ".txt"), "--seed", "5", "--trace", "--trace-platform",
                                 "--platform-scenario", "rewards-none"});
        return runProgram(args);
    }
    std::string dir_;
};

TEST_F(ChallengeEndToEndTest, AnInvitationFromTheRankListIsPlayedAndThenWaitsForTheOpponent) {
    // Generated players 1004 and 1008 are guests, who cannot be challenged; the week's scores
    // order the list, so one of the first three rows is a player to invite.
    bool invited = false;
    for (int row = 0; row < 3 && !invited; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        // Rank button; the rules dialog of the first opening closed; the row's challenge button;
        // the stake chosen; the challenge button.
        const std::string script = std::string(kSignIn) + "460 tap 1060 570\n550 tap 904 564\n610 tap " +
                                   rowButton(row) + "\n670 tap 730 239\n710 tap 568 129\n" + kPlayAndStop;
        const ProgramRun run = play("invite" + std::to_string(row), script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<Line> lines = traceOf(run);

        const long login = find(lines, "call PXShowLoginLayer");
        ASSERT_GE(login, 0) << run.out;
        const long list = find(lines, "call PXAsyncRankList \\d+", login);
        ASSERT_GE(list, 0) << "the rank panel opened after signing in\n" << run.out;
        // The rows fetch their pictures in list order: the tapped row's player by uid % 10.
        std::vector<std::string> avatars;
        std::smatch m;
        for (long i = list; (i = find(lines, R"(call PXAsyncLoadURLImage \d+ "desktop://avatar/(\d)\.png")", i + 1, &m)) >= 0;)
            avatars.push_back(m[1]);
        ASSERT_GT(avatars.size(), size_t(row)) << run.out;

        const long invitation = find(lines, "call PXAsyncIntiveChallenge (\\d+) (\\d+) \"(.*)\" (\\d+)", list, &m);
        if (avatars[size_t(row)] == "4" || avatars[size_t(row)] == "8") {
            EXPECT_EQ(invitation, -1) << "a guest was challenged\n" << run.out;
            EXPECT_EQ(count(lines, "dialog challenge-invitation"), 0) << run.out;
            continue;
        }
        invited = true;
        ASSERT_GE(invitation, 0) << run.out;
        const int target = std::stoi(m[2]);
        EXPECT_GE(target, 1001);
        EXPECT_LE(target, 1009);
        EXPECT_EQ(std::to_string(target % 10), avatars[size_t(row)]) << "the tapped row's player";
        EXPECT_EQ(m[3].str(), "") << "nothing typed as manifesto";
        EXPECT_EQ(m[4].str(), "10") << "the offered stake, chosen";
        const long dialog = find(lines, "dialog challenge-invitation", list);
        ASSERT_GE(dialog, 0) << run.out;
        EXPECT_LT(dialog, invitation);
        EXPECT_GE(find(lines, "call PXGetCurrentCredit", dialog), 0) << "the balance was checked against the stake";

        // The invitation's answer starts the run; its score goes to the platform, and the new
        // challenge (after the five the platform starts with) is fetched for the waiting dialog.
        const long runStart = find(lines, "scene run", invitation);
        ASSERT_GE(runStart, 0) << run.out;
        EXPECT_GT(lines[size_t(runStart)].frame, lines[size_t(invitation)].frame + 12) << "after the answer";
        const long submit = find(lines, "call PXAsyncSubmitScore \\d+ 1", runStart);
        ASSERT_GE(submit, 0) << run.out;
        EXPECT_GE(find(lines, "gameover 1 \\d+", runStart), 0);
        const long record = find(lines, "call PXAsyncGetChallengeRecord \\d+ 6", submit);
        ASSERT_GE(record, 0) << run.out;
        const long wait = find(lines, "dialog challenge-wait", record);
        ASSERT_GE(wait, 0) << "the waiting dialog\n" << run.out;
        EXPECT_EQ(count(lines, "dialog challenge-wait"), 1);
        EXPECT_EQ(count(lines, "dialog challenge-result"), 0);
        EXPECT_EQ(count(lines, "call PXAsyncIntiveChallenge.*"), 1);
        EXPECT_EQ(count(lines, "call PXAsyncAcceptChallenge.*"), 0);
    }
    EXPECT_TRUE(invited) << "no row of the first three could be challenged";
}

TEST_F(ChallengeEndToEndTest, AReceivedChallengeIsAcceptedPlayedAndEndsInItsResult) {
    // Signed in, the challenge button opens the panel; the rules dialog of the first opening
    // closed; the second record, received from Ava with 12 points to beat and 5 credits staked,
    // opened; accepted.
    const std::string script = std::string(kSignIn) + "460 tap 1060 450\n550 tap 904 564\n610 tap " + rowButton(1) +
                               "\n670 tap 568 129\n" + kPlayAndStop;
    const ProgramRun run = play("accept", script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Line> lines = traceOf(run);

    const long login = find(lines, "call PXShowLoginLayer");
    ASSERT_GE(login, 0) << run.out;
    const long records = find(lines, "call PXAsyncGetChallengeRecordList \\d+", login);
    ASSERT_GE(records, 0) << "the challenge panel opened after signing in\n" << run.out;
    const long dialog = find(lines, "dialog challenge-accept", records);
    ASSERT_GE(dialog, 0) << run.out;
    const long accept = find(lines, "call PXAsyncAcceptChallenge \\d+ 2", dialog);
    ASSERT_GE(accept, 0) << "challenge 2 accepted\n" << run.out;
    EXPECT_GE(find(lines, "call PXGetCurrentCredit", dialog), 0) << "the balance was checked against the stake";

    const long runStart = find(lines, "scene run", accept);
    ASSERT_GE(runStart, 0) << run.out;
    // The score settles the accepted challenge: 1 against 12 is lost, and its record opens the
    // result dialog.
    const long submit = find(lines, "call PXAsyncSubmitScore \\d+ 1", runStart);
    ASSERT_GE(submit, 0) << run.out;
    const long record = find(lines, "call PXAsyncGetChallengeRecord \\d+ 2", submit);
    ASSERT_GE(record, 0) << run.out;
    const long result = find(lines, "dialog challenge-result", record);
    ASSERT_GE(result, 0) << "the result dialog\n" << run.out;
    EXPECT_EQ(count(lines, "dialog challenge-result"), 1);
    EXPECT_EQ(count(lines, "dialog challenge-wait"), 0);
    EXPECT_EQ(count(lines, "call PXAsyncAcceptChallenge.*"), 1);
    EXPECT_EQ(count(lines, "call PXAsyncIntiveChallenge.*"), 0);
}

}  // namespace
