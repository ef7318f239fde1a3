// What a player keeps between starts of the program: progress in a relative data folder, in the
// fallback folder without HOME, after the platform's state is lost; one host per folder; a
// host that could not save says so in its exit status.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "desktop/host/DataFolderLock.h"
#include "engine/io/UserDefaults.h"
#include "tests/desktop/program/ProgramRun.h"
#include "tests/support/Harness.h"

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
    ASSERT_TRUE(first.acquire(data, error)) << error;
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

}  // namespace
