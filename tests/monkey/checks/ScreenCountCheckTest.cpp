// The monkey's one-screen check tells a hand-over (the old menu leaving while the new one comes
// in) from two menus, and a hand-over that never ends from one that does.
#include "tests/monkey/ScreenCountCheck.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

namespace monkey {
namespace {

// Stand-ins for screen nodes: the check only tells them apart by address.
const eng::Node* node(int n) { return reinterpret_cast<const eng::Node*>(static_cast<intptr_t>(0x1000 * n)); }

ScreenSurvey surveyOf(std::vector<std::string> names, std::vector<std::pair<const eng::Node*, std::string>> leaving) {
    ScreenSurvey s;
    s.screenNames = std::move(names);
    s.leaving = std::move(leaving);
    return s;
}

// Surveys every 10 frames; the number of failures the check reports over them.
size_t failuresOver(const std::vector<ScreenSurvey>& surveys) {
    ScreenCountCheck check;
    size_t n = 0;
    long frame = 0;
    for (const ScreenSurvey& s : surveys) {
        frame += 10;
        n += check.look(s, frame, frame).size();
    }
    return n;
}

TEST(ScreenCountCheck, HandOversPassAndTwoScreensThatStayFail) {
    const ScreenSurvey one = surveyOf({"KRMainUI", "KRGameUI"}, {});
    // Two push notices 10 frames apart: each new menu comes in while the old one slides out.
    const ScreenSurvey handOver = surveyOf({"KRMainUI", "KRMainUI", "KRGameUI"}, {{node(1), "KRMainUI"}});
    const ScreenSurvey secondHandOver = surveyOf({"KRMainUI", "KRMainUI", "KRMainUI"},
                                                 {{node(1), "KRMainUI"}, {node(2), "KRMainUI"}});
    const ScreenSurvey twoMenus = surveyOf({"KRMainUI", "KRMainUI"}, {});
    const ScreenSurvey twoResults = surveyOf({"KRResultUI", "KRResultUI", "KRResultUI"}, {{node(3), "KRResultUI"}});
    struct Case {
        const char* what;
        std::vector<ScreenSurvey> surveys;
        size_t failures;
    };
    const Case cases[] = {
        {"hand-overs in a row", {one, handOver, secondHandOver, handOver, one}, 0},
        {"two menus for one survey", {one, twoMenus, one}, 0},
        {"two menus that stay", {one, twoMenus, twoMenus, twoMenus}, 2},
        {"two results beside a leaving one", {twoResults, twoResults}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(failuresOver(c.surveys), c.failures) << c.what;
}

TEST(ScreenCountCheck, ALeavingScreenMustBeGoneWithinTheLimit) {
    const ScreenSurvey stuck = surveyOf({"KRMainUI", "KRMainUI"}, {{node(1), "KRMainUI"}});
    const ScreenSurvey gone = surveyOf({"KRMainUI"}, {});
    ScreenCountCheck check;
    long frame = 0;
    size_t failures = 0;
    for (; frame <= ScreenCountCheck::kLeavingLimitFrames; frame += 10) failures += check.look(stuck, frame, frame).size();
    EXPECT_EQ(failures, 0u);
    EXPECT_EQ(check.look(stuck, frame, frame).size(), 1u) << "still leaving past the limit";
    EXPECT_TRUE(check.look(gone, frame + 10, frame + 10).empty());
    EXPECT_TRUE(check.look(stuck, frame + 20, frame + 20).empty()) << "a new hand-over counts afresh";
}

}  // namespace
}  // namespace monkey
