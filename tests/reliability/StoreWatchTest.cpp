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
    const std::string awkward = std::string("a b%c\n\r\t\0\x7f\xff", 12) + "中文 qg==";
    const std::string escaped = desktop::escapeTraceValue(awkward);
    EXPECT_EQ(escaped.find_first_of(" \n\r\t"), std::string::npos) << escaped;
    EXPECT_EQ(desktop::escapeTraceValue("qg+/Zz=="), "qg+/Zz==") << "Base64 texts stay readable";
    EXPECT_EQ(unescapeTraceValue(escaped), awkward);
    EXPECT_EQ(unescapeTraceValue(""), "");
    for (const char* bad : {"%", "%4", "ab%G0", "%4x"}) EXPECT_FALSE(unescapeTraceValue(bad)) << bad;
}

struct Case {
    const char* name;
    std::vector<std::string> trace;       // host output before the kill
    std::optional<StoreContents> file;    // what the file holds after it
    size_t faults;
};

class StoreWatchCases : public testing::TestWithParam<Case> {};

TEST_P(StoreWatchCases, JudgesTheFileAgainstTheLastTwoValues) {
    StoreWatch watch;
    // A first process that wrote a=1, b=1, c=1 and ended cleanly.
    for (const char* line : {"5 store a 1", "5 store b 1", "5 store c 1", "5 stored"})
        ASSERT_TRUE(watch.readTraceLine(line));
    ASSERT_TRUE(watch.checkAndRestart(StoreContents{{"a", "1"}, {"b", "1"}, {"c", "1"}}).faults.empty());

    for (const std::string& line : GetParam().trace) ASSERT_TRUE(watch.readTraceLine(line)) << line;
    const auto result = watch.checkAndRestart(GetParam().file);
    EXPECT_EQ(result.faults.size(), GetParam().faults) << testing::PrintToString(result.faults);
    EXPECT_GE(result.keysChecked, 3);
}

const StoreContents kOld{{"a", "1"}, {"b", "1"}, {"c", "1"}};

INSTANTIATE_TEST_SUITE_P(
    Table, StoreWatchCases,
    testing::Values(
        Case{"nothing written", {"9 scene run"}, kOld, 0},
        Case{"finished write", {"9 store a 2", "9 stored"}, StoreContents{{"a", "2"}, {"b", "1"}, {"c", "1"}}, 0},
        Case{"write cut, old file", {"9 store a 2", "9 store b 2"}, kOld, 0},
        Case{"write cut, new file", {"9 store a 2", "9 store b 2"}, StoreContents{{"a", "2"}, {"b", "2"}, {"c", "1"}},
             0},
        Case{"two writes, second cut", {"9 store a 2", "9 stored", "12 store a 3"},
             StoreContents{{"a", "2"}, {"b", "1"}, {"c", "1"}}, 0},
        // Each key alone is one of its last two values, but no write ever left this file.
        Case{"torn across keys", {"9 store a 2", "9 store b 2"}, StoreContents{{"a", "2"}, {"b", "1"}, {"c", "1"}}, 1},
        Case{"value two writes back", {"9 store a 2", "9 stored", "12 store a 3", "12 stored"}, kOld, 2},
        Case{"erase cut, key kept", {"9 store-erase c"}, kOld, 0},
        // c may be absent or 1 by its last two values; only the whole file shows the lost erase.
        Case{"erase finished, key kept", {"9 store-erase c", "9 stored"}, kOld, 1},
        Case{"key never written", {}, StoreContents{{"a", "1"}, {"b", "1"}, {"c", "1"}, {"x", "9"}}, 2},
        Case{"file lost", {"9 store a 2", "9 stored"}, std::nullopt, 4},
        Case{"failed write, old file", {"9 store a 2", "9 store-failed"}, kOld, 0}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(StoreWatch, AKillDuringAWriteIsSeenAndTheNextProcessStartsFromTheFile) {
    StoreWatch watch;
    ASSERT_TRUE(watch.readTraceLine("3 store a 1"));
    EXPECT_TRUE(watch.writeInProgress());
    ASSERT_TRUE(watch.checkAndRestart(std::nullopt).faults.empty()) << "the first write was cut: no file yet";
    EXPECT_FALSE(watch.writeInProgress());

    // The next process starts from no file; its own cut write may leave no file again.
    ASSERT_TRUE(watch.readTraceLine("3 store a 7"));
    EXPECT_TRUE(watch.checkAndRestart(std::nullopt).faults.empty());
    ASSERT_TRUE(watch.readTraceLine("3 store a 7"));
    ASSERT_TRUE(watch.readTraceLine("3 stored"));
    EXPECT_FALSE(watch.writeInProgress());
    EXPECT_EQ(watch.checkAndRestart(std::nullopt).faults.size(), 1u) << "a finished write lost";
    EXPECT_EQ(watch.writesAnnounced(), 3);
    EXPECT_FALSE(watch.readTraceLine("4 store a")) << "a store line without its text";
    EXPECT_FALSE(watch.readTraceLine("4 store a 1 2"));
}

}  // namespace
