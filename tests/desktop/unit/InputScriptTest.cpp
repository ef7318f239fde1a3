/*
 * Checks the scripts that play input into the game, from text to host calls. parseScript turns the
 * text into an ordered list of commands or one error, and ScriptPlayer takes that list and calls a
 * host as frames go by. The player's tests use a RecordingHost, and playFrames empties its record
 * for each frame so that every action can be tied to the frame it happened in. Between the two,
 * other tests cover the names allowed for screenshots and the reading of script files from disk.
 */
#include "desktop/host/InputScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "desktop/host/ScriptPlayer.h"
#include "tests/desktop/unit/RecordingHost.h"
#include "testing/Harness.h"

namespace {

using desktop::parseScript;
using desktop::ScriptCommand;
using Kind = ScriptCommand::Kind;
using desktoptest::RecordingHost;

// One line for each kind of command, with push written both with and without a value. The comment
// and the blank line at the top give no command, and a comment after a command is cut off.
TEST(InputScript, ReadsEveryCommandWithItsArguments) {
    const auto r = parseScript(
        "# a comment line\n"
        "\n"
        "10 tap 100 200.5   # trailing comment\n"
        "11 down 1 2\n"
        "12 move 3 4\n"
        "13 up 5 6\n"
        "14 left\n"
        "15 right\n"
        "16 background\n"
        "17 foreground\n"
        "18 screenshot shots/menu.png\n"
        "19 push challenge 42\n"
        "19 push top\n"
        "20 quit\n");
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<std::pair<uint64_t, Kind>> expected = {
        {10, Kind::Tap},   {11, Kind::Down},       {12, Kind::Move},       {13, Kind::Up},
        {14, Kind::Left},  {15, Kind::Right},      {16, Kind::Background}, {17, Kind::Foreground},
        {18, Kind::Screenshot}, {19, Kind::Push},  {19, Kind::Push},       {20, Kind::Quit},
    };
    // This has to stop the test on a mismatch, because the loop indexes r.commands by the length
    // of the expected list and would read past the end of a shorter one.
    ASSERT_EQ(r.commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.commands[i].frame, expected[i].first) << i;
        EXPECT_EQ(r.commands[i].kind, expected[i].second) << i;
    }
    EXPECT_EQ(r.commands[0].point, eng::Vec2(100.f, 200.5f));
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[8].text, "shots/menu.png");
    // A push keeps its first word in text and its second in value; "19 push top" has no second
    // word and leaves value empty.
    EXPECT_EQ(r.commands[9].text, "challenge");
    EXPECT_EQ(r.commands[9].value, "42");
    EXPECT_EQ(r.commands[10].value, "");
}

// The frame 5 commands move ahead of frame 30 but must not swap with each other. A sort that did
// not keep equal frames in order could put the up before the down, ending a touch that had not
// begun.
TEST(InputScript, KeepsWrittenOrderWithinAFrameAndSortsFrames) {
    const auto r = parseScript("30 quit\n5 down 1 1\n5 up 1 1\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].kind, Kind::Down);
    EXPECT_EQ(r.commands[1].kind, Kind::Up);
    EXPECT_EQ(r.commands[2].kind, Kind::Quit);
}

// One script line that must be refused, and a part of the reason it must give.
struct BadLine {
    const char* line;
    const char* reasonPart;
};

class InputScriptBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLine, IsReportedWithItsLineNumber) {
    // The tested line is always the third, between lines that are fine. The comment above it has
    // to be counted to reach 3, and the empty command list shows that one bad line drops the whole
    // script, even the "1 left" read before it.
    const std::string text = std::string("1 left\n# fine\n") + GetParam().line + "\n9 quit\n";
    const auto r = parseScript(text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, 3);
    EXPECT_TRUE(r.commands.empty());
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(r.error.rfind("line 3: ", 0), 0u) << r.error;
    EXPECT_NE(r.reason.find(GetParam().reasonPart), std::string::npos) << r.reason;
}

// Too many arguments are refused as well as too few. "nan" is refused as a coordinate although
// common float parsers accept it. A plus sign after a moment must be followed by a number, so both
// "@menu+" and "@menu+x" fail.
INSTANTIATE_TEST_SUITE_P(Table, InputScriptBadLine,
                         testing::Values(BadLine{"x tap 1 2", "not a frame number"},
                                         BadLine{"-3 left", "not a frame number"},
                                         BadLine{"12", "missing command"},
                                         BadLine{"12 jmp", "unknown command 'jmp'"},
                                         BadLine{"12 tap 1", "needs <x> <y>"},
                                         BadLine{"12 tap 1 2 3", "needs <x> <y>"},
                                         BadLine{"12 move 1 y", "bad coordinates"},
                                         BadLine{"12 down nan 2", "bad coordinates"},
                                         BadLine{"12 left 5", "takes no arguments"},
                                         BadLine{"12 screenshot", "screenshot needs"},
                                         BadLine{"12 screenshot a.png b.png", "screenshot needs"},
                                         BadLine{"12 screenshot shot.jpg", ".png"},
                                         BadLine{"12 screenshot /tmp/shot.png", "relative"},
                                         BadLine{"12 screenshot ../shot.png", "relative"},
                                         BadLine{"12 screenshot a/./b.png", "relative"},
                                         BadLine{"12 push", "push needs"},
                                         BadLine{"@shop quit", "unknown moment"},
                                         BadLine{"@menu+x quit", "bad frame count"},
                                         BadLine{"@menu+ quit", "bad frame count"},
                                         BadLine{"@run", "missing command"}));

// Besides absolute paths and "..", the check refuses empty folder parts, backslashes, line breaks
// and a bare ".png". The ending is matched by case, so a.PNG fails.
TEST(InputScript, ShotNamesStayBelowTheOutputFolder) {
    for (const char* good : {"a.png", "shots/menu.png", "a/b/c-1_2.png"}) EXPECT_TRUE(desktop::isSafeShotName(good)) << good;
    for (const char* bad : {"", ".png", "/a.png", "../a.png", "a/../../b.png", "a//b.png", "a/.png/", "a.PNG",
                            "a\\b.png", "a\nb.png"})
        EXPECT_FALSE(desktop::isSafeShotName(bad)) << bad;
}

TEST(InputScript, ScriptFilesAreReadWholeAndFoldersAreRefused) {
    using namespace std::string_literals;
    const std::string dir = mrtest::makeTempDir("marblerush-script");
    // The s suffix builds the string with its full length. From a plain literal it would end at
    // the zero byte, and the test would no longer show that such a byte is read through.
    const std::string body = "10 left\n\0# odd byte\n20 quit\n"s;
    std::ofstream(dir + "/in.txt", std::ios::binary) << body;
    std::ofstream(dir + "/empty.txt", std::ios::binary);
    std::string text, reason;
    EXPECT_TRUE(desktop::readScriptFile(dir + "/in.txt", text, reason)) << reason;
    EXPECT_EQ(text, body);
    EXPECT_TRUE(desktop::readScriptFile(dir + "/empty.txt", text, reason)) << reason;
    EXPECT_EQ(text, "");
    EXPECT_FALSE(desktop::readScriptFile(dir, text, reason));
    EXPECT_EQ(reason, "it is a folder");
    EXPECT_FALSE(desktop::readScriptFile(dir + "/missing.txt", text, reason));
    EXPECT_FALSE(reason.empty());
    // Neither waited on nor read without end.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
    // The pipe has no writer, so an ordinary blocking open for reading would hang here. The file's
    // type has to be looked at without waiting for one.
    EXPECT_FALSE(desktop::readScriptFile(dir + "/fifo", text, reason));
    EXPECT_EQ(reason, "not a regular file");
    EXPECT_FALSE(desktop::readScriptFile("/dev/zero", text, reason));
    EXPECT_EQ(reason, "not a regular file");
    // The file is made empty and then stretched to one byte over the limit, which tests the
    // boundary without writing the content out.
    std::ofstream(dir + "/huge.txt").close();
    std::filesystem::resize_file(dir + "/huge.txt", desktop::kMaxScriptBytes + 1);
    EXPECT_FALSE(desktop::readScriptFile(dir + "/huge.txt", text, reason));
    EXPECT_EQ(reason.rfind("larger than ", 0), 0u) << reason;
    EXPECT_TRUE(text.empty());
    mrtest::removeTree(dir);
}

// Plays frames 1..`frames`; what the host was asked in each, joined. `shown` says the moment
// the host shows in a frame.
std::vector<std::string> playFrames(desktop::ScriptPlayer& player, RecordingHost& host, uint64_t frames,
                                    const std::function<std::string(uint64_t)>& shown = nullptr) {
    std::vector<std::string> perFrame;
    for (uint64_t f = 1; f <= frames; ++f) {
        // The moment is set before the player runs, so that it can ask for it within the same
        // frame. Without a `shown` function no named moment is ever shown.
        host.shownMoment = shown ? shown(f) : "";
        host.lines.clear();
        player.beforeFrame(f, host);
        player.afterFrame(f, host);
        std::string joined;
        for (const std::string& l : host.lines) joined += (joined.empty() ? "" : ", ") + l;
        // Frame f lands at index f - 1, and a frame without actions still adds an empty string, so
        // positions in the result stay in step with frames.
        perFrame.push_back(joined);
    }
    return perFrame;
}

// The host is 1136 x 640, so left touches at 1136 / 4 = 284 and right at 3 * 284 = 852, both at
// half the height, 320. In frame 3 the tap from frame 2 ends before the left touch begins, so two
// touches never overlap, and the screenshot follows in written order. Frame 6 likewise ends the
// right touch before quitting.
TEST(ScriptPlayer, TapsEndOnTheNextFrameAndSidesHitTheQuarters) {
    auto r = parseScript("2 tap 10 20\n3 left\n3 screenshot s.png\n5 right\n5 background\n6 quit\n");
    ASSERT_TRUE(r.ok);
    desktop::ScriptPlayer player(r.commands);
    RecordingHost host;
    EXPECT_EQ(playFrames(player, host, 6), (std::vector<std::string>{
                            "",
                            "began 10 20",
                            "ended 10 20, began 284 320, screenshot s.png",
                            "ended 284 320",
                            "began 852 320, background",
                            "ended 852 320, quit",
                        }));
    EXPECT_TRUE(player.finished());
}

// The menu first shows in frame 3, so "@menu tap" plays there and "@menu+2" in frame 5. It is
// still shown in frames 4 and 5, but the count keeps running from frame 3. The run shows in frame
// 7 and quits at once, while "1 left" goes by the plain frame number.
TEST(ScriptPlayer, CommandsOfAMomentWaitForItsFirstComingThenKeepTheirOffsets) {
    auto r = parseScript("@menu+2 screenshot menu.png\n@menu tap 1 2\n1 left\n@run quit\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.commands.size(), 4u);
    EXPECT_EQ(r.commands[0].frame, 1u) << "frame numbers first";
    // For a command tied to a moment, frame holds the offset from that moment. The +2 screenshot
    // stays ahead of the +0 tap in the list, as written, so the player cannot take list order for
    // playing order.
    EXPECT_EQ(r.commands[1].moment, "menu");
    EXPECT_EQ(r.commands[1].frame, 2u);
    desktop::ScriptPlayer player(r.commands);
    RecordingHost host;
    const auto shown = [](uint64_t f) -> std::string { return f >= 3 && f < 6 ? "menu" : f == 7 ? "run" : ""; };
    EXPECT_EQ(playFrames(player, host, 7, shown), (std::vector<std::string>{
                            "began 284 320",
                            "ended 284 320",
                            "began 1 2",
                            "ended 1 2",
                            "screenshot menu.png",
                            "",
                            "quit",
                        }));
    EXPECT_TRUE(player.finished());
}

}  // namespace
