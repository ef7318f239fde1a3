// What a player keeps between starts of the program: progress in a relative data folder, in the
// fallback folder without HOME, after the platform's state is lost; one host per folder; a
// host that could not save says so in its exit status.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <sys/stat.h>

#include "app/KRGlobal.h"
#include "desktop/host/DataFolderLock.h"
#include "engine/io/UserDefaults.h"
#include "engine/io/UserDefaultsFormat.h"
#include "tests/desktop/program/ProgramRun.h"
#include "testing/Harness.h"

namespace {

using desktoptest::ProgramRun;
using desktoptest::runProgram;

class DataFolderTest : public testing::Test {
protected:
    void SetUp() override { dir_ = mrtest::makeTempDir("marblerush-data"); }
    void TearDown() override { mrtest::removeTree(dir_); }
    std::string path(const std::string& name) const { return dir_ + name; }  // dir_ ends in "/"

    // One automatic run to `limit` points; `folder` is passed as --data-dir unless empty.
    ProgramRun play(int limit, const std::string& folder, const std::vector<std::string>& unsetEnv = {}) const {
        std::vector<std::string> args = {"--headless", "--autoplay", "--trace", "--seed", "5", "--param",
                                         "s_scoreUpperLimit=" + std::to_string(limit), "--frames", "20000"};
        if (!folder.empty()) args.insert(args.end(), {"--data-dir", folder});
        return runProgram(args, unsetEnv, dir_);
    }
    std::string dir_;
};

// The best score the "gameover <score> <best>" line of a run shows; -1 without one.
int bestShown(const ProgramRun& run) {
    const std::regex gameover(R"(^\d+ gameover (\d+) (\d+)$)");
    int best = -1;
    for (const std::string& line : run.outLines()) {
        std::smatch m;
        if (std::regex_match(line, m, gameover)) best = std::stoi(m[2]);
    }
    return best;
}

// A run to 30, then one to 20 that shows the best of the first.
void expectTheBestScoreKept(const std::function<ProgramRun(int)>& start, const std::function<void()>& between = [] {}) {
    const ProgramRun first = start(30);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(bestShown(first), 30) << first.out;
    EXPECT_EQ(first.err.find("cannot"), std::string::npos) << first.err;
    between();
    const ProgramRun second = start(20);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(bestShown(second), 30) << "the best score of the first start was lost\n" << second.err;
    EXPECT_NE(second.err.find("best score 30, "), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(" 2 runs played"), std::string::npos) << second.err;
}

TEST_F(DataFolderTest, ARelativeDataFolderKeepsTheProgress) {
    expectTheBestScoreKept([&](int limit) { return play(limit, "my data/进度"); });
    EXPECT_TRUE(std::filesystem::exists(path("my data/进度/") + eng::UserDefaults::kFileName));
    EXPECT_FALSE(std::filesystem::exists(path("my data/进度/my data")));
}

TEST_F(DataFolderTest, WithoutHomeTheFallbackFolderKeepsTheProgress) {
    expectTheBestScoreKept([&](int limit) { return play(limit, "", {"HOME", "XDG_DATA_HOME"}); });
    EXPECT_TRUE(std::filesystem::exists(path("marblerush-data/") + eng::UserDefaults::kFileName));
}

TEST_F(DataFolderTest, ALostPlatformStateKeepsTheBestScore) {
    const std::string data = path("data");
    expectTheBestScoreKept([&](int limit) { return play(limit, data); },
                           [&] { ASSERT_TRUE(std::filesystem::remove(data + "/platform.properties")); });
}

TEST_F(DataFolderTest, ASecondHostOnTheSameFolderSaysSoAndExits) {
    const std::string data = path("data");
    std::filesystem::create_directories(data);
    // The lock a first host holds while it runs.
    desktop::DataFolderLock first;
    std::string error;
    ASSERT_EQ(first.acquire(data, error), desktop::DataFolderLock::Result::kAcquired) << error;
    const ProgramRun second = runProgram({"--headless", "--frames", "10", "--data-dir", data});
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_NE(second.err.find("is in use by another marblerush (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.err;
    EXPECT_FALSE(std::filesystem::exists(data + "/" + eng::UserDefaults::kFileName)) << "it wrote nothing";
}

TEST_F(DataFolderTest, AHostThatCannotSaveExitsWithItsReason) {
    const std::string data = path("data");
    // The store's temporary name taken by a folder: every write fails.
    std::filesystem::create_directories(data + "/" + eng::UserDefaults::kFileName + ".tmp");
    const ProgramRun run = runProgram({"--headless", "--frames", "30", "--data-dir", data});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.err.find("the progress could not be saved in " + data + "/"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("UserDefaults.dat.tmp"), std::string::npos) << run.err;
}

// The store file's values; empty when it does not open.
std::map<std::string, std::string> storeValues(const std::string& data) {
    std::map<std::string, std::string> values;
    if (!eng::userdefaults::parse(desktoptest::readFile(data + "/" + eng::UserDefaults::kFileName), values)) values.clear();
    return values;
}

// The program's own last line of standard error (a sanitized build's leak report at exit after
// it is left out).
std::string lastLine(std::string text) {
    const size_t report = text.find("\n-----------------------------------------------------\nSuppressions used:");
    if (report != std::string::npos) text.erase(report);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t at = text.rfind('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

// A lost device id makes the encrypted best score undecodable: it is kept aside, the last line
// says the progress could not be read, and the exit status is not 0.
TEST_F(DataFolderTest, ALostDeviceIdKeepsTheUndecodableBestAsideAndSaysSo) {
    const std::string data = path("data");
    const ProgramRun first = play(30, data);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string best = storeValues(data)[KRGlobal::kUserScoreKey];
    ASSERT_FALSE(best.empty());
    ASSERT_TRUE(std::filesystem::remove(data + "/device-id"));
    const ProgramRun second = play(20, data);
    EXPECT_EQ(second.exitCode, 5) << second.err;
    EXPECT_NE(lastLine(second.err).find("the stored progress could not be read (UserScore did not decode"),
              std::string::npos)
        << second.err;
    bool kept = false;
    for (const auto& [key, value] : storeValues(data))
        kept |= key.rfind(std::string(KRGlobal::kUserScoreKey) + ".undecodable-", 0) == 0 && value == best;
    EXPECT_TRUE(kept) << "the best score of the first start is kept aside";
}

// A store that cannot be read is no damaged store: it stays as it is and the host stops.
TEST_F(DataFolderTest, AStoreThatCannotBeReadIsLeftAloneAndTheHostStops) {
    const std::string data = path("data");
    std::filesystem::create_directories(data);
    const std::string store = data + "/" + eng::UserDefaults::kFileName;
    // Opening it fails (as with a denied permission, which the superuser would not see).
    std::filesystem::create_symlink(eng::UserDefaults::kFileName, store);
    const ProgramRun run = runProgram({"--headless", "--frames", "30", "--data-dir", data});
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_NE(lastLine(run.err).find("cannot be read"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("progress saved"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(store));
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

// Only a lock another host holds is "in use"; a lock file that cannot be used says what failed,
// exits as "not saved" and leaves what it points to alone.
TEST_F(DataFolderTest, ALockFileThatCannotBeUsedIsNotAFolderInUse) {
    struct Case {
        const char* name;
        std::function<void(const std::string& lock)> make;
        const char* says;
    };
    const std::string victim = path("victim.txt");
    const std::vector<Case> cases = {
        {"a link", [&](const std::string& lock) { std::filesystem::create_symlink(victim, lock); },
         "it is a symbolic link"},
        {"a FIFO", [](const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }, "not a regular file"},
        {"a folder", [](const std::string& lock) { std::filesystem::create_directory(lock); }, "cannot open the lock file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = path(std::string("data-") + c.name[2]);
        std::filesystem::create_directories(data);
        desktoptest::writeFile(victim, "someone else's file\n");
        c.make(data + "/" + desktop::DataFolderLock::kFileName);
        const ProgramRun run = runProgram({"--headless", "--frames", "10", "--data-dir", data});
        EXPECT_EQ(run.exitCode, 4) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("in use"), std::string::npos) << run.err;
        EXPECT_EQ(desktoptest::readFile(victim), "someone else's file\n");
        EXPECT_FALSE(std::filesystem::exists(data + "/" + eng::UserDefaults::kFileName)) << "it wrote nothing";
    }
}

// SIGTERM and SIGINT quit as "quit" does: the background call-in, a durable flush, the usual last
// line and exit 0, and the progress is there for the next start.
TEST_F(DataFolderTest, AQuitSignalSavesTheProgressAndEndsAsAQuit) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        const std::string data = path(signal == SIGTERM ? "term" : "int");
        const ProgramRun run = desktoptest::runProgramSignalled(
            // Runs without end: only the signal ends the host.
            {"--headless", "--autoplay", "--runs", "100000", "--trace", "--trace-store", "--seed", "5", "--param",
             "s_scoreUpperLimit=30", "--data-dir", data},
            " store UserScore ", signal);  // the best score of the first run is stored
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find(std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT") + ": quitting"), std::string::npos)
            << run.err;
        const std::vector<std::string> lines = run.outLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(" store-durable "), std::string::npos) << "the last trace line: " << lines.back();
        EXPECT_EQ(lastLine(run.err).rfind("marblerush: progress saved in " + data + "/: best score 30, ", 0), 0) << run.err;
        const ProgramRun next = play(10, data);
        EXPECT_EQ(bestShown(next), 30) << next.err;
    }
}

}  // namespace
