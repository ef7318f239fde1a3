// The crash checker's money rules: the platform's books against the grants traced, and the paid
// revives the file keeps against those granted and spent in the snapshots it holds.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/reliability/CreditWatch.h"

namespace {

using reliability::CreditWatch;
using reliability::PlatformBooks;

// Covers books that are present, absent (zeros) and malformed (nullopt), then the top-up of the
// balance through withProperty.
TEST(PlatformBooks, AreReadFromThePropertiesAndTheBalanceIsReplacedInPlace) {
    const std::string text = "#MarbleRush desktop platform\ncredit=40\ncreditsConsumed=30\nconsumeCount=3\n"
                             "lastConsumeFrame=1204\naccount=account\n";
    const auto books = reliability::readPlatformBooks(text);
    ASSERT_TRUE(books);
    EXPECT_EQ(books->credits, 30);
    EXPECT_EQ(books->count, 3);
    EXPECT_EQ(books->lastFrame, 1204u);
    const auto none = reliability::readPlatformBooks("credit=100\n");
    ASSERT_TRUE(none) << "a platform that took nothing yet";
    EXPECT_EQ(none->credits, 0);
    EXPECT_FALSE(reliability::readPlatformBooks("creditsConsumed=3x\n"));
    EXPECT_FALSE(reliability::readPlatformBooks("consumeCount=-1\n"));

    const std::string topped = reliability::withProperty(text, "credit", "1000");
    EXPECT_EQ(reliability::propertyNumber(topped, "credit"), 1000);
    EXPECT_EQ(reliability::propertyNumber(topped, "creditsConsumed"), 30) << "the books are left alone";
    // Shows that the old line was replaced, not followed by a second one; `creditsConsumed=`
    // cannot match here, as its `credit` is followed by `s`.
    EXPECT_EQ(topped.find("credit=40"), std::string::npos);
    // With no `credit` line to replace, one is appended.
    EXPECT_EQ(reliability::propertyNumber(reliability::withProperty("a=1\n", "credit", "5"), "credit"), 5);
}

// One start of the host and the verdict expected for it: the trace, the books and the file's state
// go in, `fault` and `inFlight` are compared with the outcome.
struct Case {
    const char* name;
    std::vector<std::string> trace;  // "<frame> <event> ..." lines, "snapshot" moves to the next snapshot
    PlatformBooks after;             // the books started from zero
    bool killed;
    long long heldBefore, heldAfter;  // paid revives in the file before and after
    uint64_t fileSnapshot;            // the snapshot the file matched
    uint64_t lastDurable;
    bool fault;
    long long inFlight;
};

class CreditWatchCases : public testing::TestWithParam<Case> {};

// Stands in for the store watcher: the counter starts at 1, the first snapshot after the 0 that
// means the starting file, and each `snapshot` entry moves later lines into the next one.
TEST_P(CreditWatchCases, HoldsTheGrantsToTheBooksAndTheFile) {
    const Case& c = GetParam();
    CreditWatch watch;
    uint64_t snapshot = 1;
    for (const std::string& line : c.trace) {
        if (line == "snapshot") {
            ++snapshot;
        } else {
            watch.readTraceLine(line, snapshot);
        }
    }
    // The books before are all zero, so `after` is also what this start took.
    const auto out = watch.checkAndRestart(PlatformBooks(), c.after, c.killed, c.heldBefore, c.heldAfter,
                                           c.fileSnapshot, c.lastDurable);
    // Checks whether there was any fault, not which; the texts are printed when the verdict is
    // wrong.
    EXPECT_EQ(!out.faults.empty(), c.fault) << testing::PrintToString(out.faults);
    EXPECT_EQ(out.inFlightCredits, c.inFlight);
}

// A purchase asked for at frame 10, taken and granted at frame 40 into snapshot 1 (spent at once
// while the dialog waited, or kept), flushed durably with it.
const std::vector<std::string> kGrantedAndSpent = {"10 call PXAsyncConsumeCredit 1 10 \"revive\"", "40 grant revive 10",
                                                   "40 revive", "snapshot", "41 scene run"};
const std::vector<std::string> kKept = {"10 call PXAsyncConsumeCredit 1 10 \"revive\"", "40 grant revive 10", "snapshot",
                                        "50 scene run"};
// In field order: 10 credits, 1 purchase, frame 40. A trace that ends at frame 41 can still leave
// it in flight, one that reaches 42 cannot.
const PlatformBooks kTookOne{10, 1, 40};

// kKept with the file at snapshot 0 is a plain loss when lastDurable is 0 and a fault when it is
// 1. Where two are taken, books of 20 against a grant of 10 leave 10 in flight, while the file
// still keeps the 1 revive granted.
INSTANTIATE_TEST_SUITE_P(
    Table, CreditWatchCases,
    testing::Values(
        Case{"granted and spent, durable", kGrantedAndSpent, kTookOne, true, 0, 0, 1, 1, false, 0},
        Case{"kept, durable", kKept, kTookOne, true, 0, 1, 1, 1, false, 0},
        Case{"kept, then a start that spends it", {"10 revive", "snapshot"}, {}, false, 1, 0, 1, 1, false, 0},
        Case{"granted, killed before its write", kKept, kTookOne, true, 0, 0, 0, 0, false, 0},
        Case{"granted and flushed, the file without it", kKept, kTookOne, true, 0, 0, 0, 1, true, 0},
        Case{"the file keeps a revive never granted", kGrantedAndSpent, kTookOne, true, 0, 1, 1, 1, true, 0},
        Case{"a spent revive still kept", {"10 revive", "snapshot"}, {}, false, 1, 1, 1, 1, true, 0},
        Case{"taken in the frame of the kill", {"10 call PXAsyncConsumeCredit 1 10 \"revive\"", "40 scene run"}, kTookOne,
             true, 0, 0, 0, 0, false, 10},
        Case{"taken, the next frame played, no grant", {"10 call PXAsyncConsumeCredit 1 10 \"revive\"", "42 scene run"},
             kTookOne, true, 0, 0, 0, 0, true, 0},
        Case{"taken, no grant, not killed", {"10 call PXAsyncConsumeCredit 1 10 \"revive\""}, kTookOne, false, 0, 0, 0,
             0, true, 0},
        Case{"two taken, the second in the frame of the kill", kKept, PlatformBooks{20, 2, 50}, true, 0, 1, 1, 1, false, 10},
        Case{"granted, nothing taken", kKept, {}, true, 0, 1, 1, 1, true, 0},
        Case{"the books went back", {}, PlatformBooks{-10, -1, 0}, false, 0, 0, 0, 0, true, 0}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        // gtest takes only letters, digits and underscores in these names, so `kept, durable`
        // becomes `kept__durable`. The cast is needed because isalnum is undefined for negative
        // char values.
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
