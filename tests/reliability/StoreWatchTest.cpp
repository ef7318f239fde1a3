// The crash checker's own rules: the host's trace values read back exactly, and a store file is
// judged against what was announced before the kill.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/host/TraceOutput.h"
#include "tests/reliability/StoreWatch.h"

namespace {

using reliability::StoreContents;
using reliability::StoreWatch;
using reliability::unescapeTraceValue;

TEST(StoreWatch, TraceValuesReadBackExactly) {
    // The explicit length keeps the embedded NUL, at which a plain C-string conversion would stop.
    // It counts the eleven characters written plus the literal's own terminator, so a second NUL
    // sits before the Chinese text.
    const std::string awkward = std::string("a b%c\n\r\t\0\x7f\xff", 12) + "中文 qg==";
    const std::string escaped = desktop::escapeTraceValue(awkward);
    EXPECT_EQ(escaped.find_first_of(" \n\r\t"), std::string::npos) << escaped;
    EXPECT_EQ(desktop::escapeTraceValue("qg+/Zz=="), "qg+/Zz==") << "Base64 texts stay readable";
    EXPECT_EQ(unescapeTraceValue(escaped), awkward);
    EXPECT_EQ(unescapeTraceValue(""), "");
    // In turn: no digit after the percent sign, only one digit, a first digit that is not
    // hexadecimal, and a second one that is not. An empty text is no error and gives an empty
    // value.
    for (const char* bad : {"%", "%4", "ab%G0", "%4x"}) EXPECT_FALSE(unescapeTraceValue(bad)) << bad;
}

// One row of the table. Its trace follows a cleanly ended first process, so its snapshot numbers
// start from 1 again; an empty trace stands for a kill before any store output.
struct Case {
    const char* name;
    std::vector<std::string> trace;       // host output before the kill
    std::optional<StoreContents> file;    // what the file holds after it
    size_t faults;                        // 0, or at least this many lines
};

class StoreWatchCases : public testing::TestWithParam<Case> {};

TEST_P(StoreWatchCases, JudgesTheFileAgainstTheSnapshotsTraced) {
    StoreWatch watch;
    // A first process that wrote a=1, b=1, c=1 and ended cleanly.
    for (const char* line : {"5 store a 1", "5 store b 1", "5 store c 1", "5 store-snapshot 1", "5 stored 1"})
        ASSERT_TRUE(watch.readTraceLine(line));
    // This call does two things: it proves that the first process left a matching file, and it
    // makes that file snapshot 0 for the row's own trace.
    ASSERT_TRUE(watch.checkAndRestart(StoreContents{{"a", "1"}, {"b", "1"}, {"c", "1"}}).faults.empty());

    // An unreadable line ends the row here, so the faults counted below come only from judging the
    // file.
    for (const std::string& line : GetParam().trace) ASSERT_TRUE(watch.readTraceLine(line)) << line;
    const auto result = watch.checkAndRestart(GetParam().file);
    if (GetParam().faults == 0) {
        EXPECT_TRUE(result.faults.empty()) << testing::PrintToString(result.faults);
    } else {
        // A lower bound, so the checker may explain one bad file in more lines without breaking
        // the row.
        EXPECT_GE(result.faults.size(), GetParam().faults) << testing::PrintToString(result.faults);
    }
}

const StoreContents kOld{{"a", "1"}, {"b", "1"}, {"c", "1"}};
const StoreContents kA2{{"a", "2"}, {"b", "1"}, {"c", "1"}};
const StoreContents kA2B2{{"a", "2"}, {"b", "2"}, {"c", "1"}};

// In the torn row the whole states (a, b, c) are 1,1,1 at the start, 2,1,1 for snapshot 1 and
// 3,2,1 for snapshot 2; the file's 2,2,1 equals none of them. In the coalesced row snapshot 1 gets
// no stored line of its own, and "stored 2" leaves 2,2,1 as the only state allowed. A failed write
// does not raise that lower limit, so the old file still passes.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreWatchCases,
    testing::Values(
        Case{"nothing written", {"9 scene run"}, kOld, 0},
        Case{"finished write", {"9 store a 2", "9 store-snapshot 1", "9 stored 1"}, kA2, 0},
        Case{"write under way, old file", {"9 store a 2", "9 store b 2", "9 store-snapshot 1"}, kOld, 0},
        Case{"write under way, new file", {"9 store a 2", "9 store b 2", "9 store-snapshot 1"}, kA2B2, 0},
        Case{"coalesced snapshots: the latest", {"9 store a 2", "9 store-snapshot 1", "10 store b 2",
                                                 "10 store-snapshot 2", "10 stored 2"}, kA2B2, 0},
        Case{"changes announced but not handed over", {"9 store a 2"}, kA2, 1},
        // Each key alone is one of its values, but no snapshot ever was this file.
        Case{"torn across snapshots", {"9 store a 2", "9 store-snapshot 1", "10 store a 3", "10 store b 2",
                                       "10 store-snapshot 2"},
             StoreContents{{"a", "2"}, {"b", "2"}, {"c", "1"}}, 1},
        Case{"older than the last write", {"9 store a 2", "9 store-snapshot 1", "9 stored 1", "12 store a 3",
                                          "12 store-snapshot 2"}, kOld, 2},
        Case{"older than a durable flush", {"9 store a 2", "9 store-snapshot 1", "9 stored 1", "9 store-durable 1"},
             kOld, 2},
        Case{"erase finished", {"9 store-erase c", "9 store-snapshot 1", "9 stored 1"},
             StoreContents{{"a", "1"}, {"b", "1"}}, 0},
        Case{"erase finished, key kept", {"9 store-erase c", "9 store-snapshot 1", "9 stored 1"}, kOld, 1},
        Case{"key never written", {}, StoreContents{{"a", "1"}, {"b", "1"}, {"c", "1"}, {"x", "9"}}, 1},
        Case{"file lost", {"9 store a 2", "9 store-snapshot 1", "9 stored 1"}, std::nullopt, 1},
        Case{"failed write, old file", {"9 store a 2", "9 store-snapshot 1", "9 store-failed 1"}, kOld, 0}),
    [](const testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
        // two rows may not differ in punctuation alone. The cast matters because isalnum is
        // undefined for negative char values.
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(StoreWatch, AKillDuringAWriteIsSeenAndTheNextProcessStartsFromTheFile) {
    StoreWatch watch;
    ASSERT_TRUE(watch.readTraceLine("3 store a 1"));
    ASSERT_TRUE(watch.readTraceLine("3 store-snapshot 1"));
    EXPECT_TRUE(watch.writeInProgress());
    // Snapshot 0 is "no file" and snapshot 1 is a=1; without a stored line both are allowed.
    ASSERT_TRUE(watch.checkAndRestart(std::nullopt).faults.empty()) << "the first write was cut: no file yet";
    EXPECT_FALSE(watch.writeInProgress());

    // The next process starts from no file and numbers its snapshots from 1 again.
    for (const char* line : {"3 store a 7", "3 store-snapshot 1", "3 stored 1", "4 store-durable 1"})
        ASSERT_TRUE(watch.readTraceLine(line)) << line;
    EXPECT_FALSE(watch.writeInProgress());
    EXPECT_TRUE(watch.durableSinceCheck());
    EXPECT_EQ(watch.lastDurableFrame(), 4u);
    // The finished write and the flush both name snapshot 1, yet the missing file gives a single
    // fault line.
    EXPECT_EQ(watch.checkAndRestart(std::nullopt).faults.size(), 1u) << "a finished write lost";
    EXPECT_FALSE(watch.durableSinceCheck());
    // The totals run on over restarts: one snapshot from each process.
    EXPECT_EQ(watch.snapshotsTaken(), 2);
    // The first three have the wrong number of fields, and "x" is no number. The other two are
    // well formed but name snapshots this process has not handed over: the restart above cleared
    // the numbering, so even the durable line accepted earlier is refused now.
    for (const char* bad : {"4 store a", "4 store a 1 2", "4 store-erase a b", "4 stored 9", "4 store-snapshot x",
                            "4 store-durable 1"})
        EXPECT_FALSE(watch.readTraceLine(bad)) << bad;
}

}  // namespace
