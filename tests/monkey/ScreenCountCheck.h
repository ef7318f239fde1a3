#pragma once
// The scene shows at most one main menu, one HUD and one result screen, but for the frame in
// which one hands over to the next. A menu or result screen that is leaving (sliding out while
// the next one comes in, or gone at the next step) is a hand-over, not a second screen: it does
// not count, but it must be gone within kLeavingLimitFrames.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/monkey/ScreenSurvey.h"

namespace monkey {

class ScreenCountCheck {
public:
    static constexpr std::array<const char*, 3> kSingleScreens = {"KRMainUI", "KRGameUI", "KRResultUI"};
    // The exit slides take well under a second; a leaving screen still on show after 5 s is stuck.
    static constexpr long kLeavingLimitFrames = 300;

    // One survey, taken after `stepped` game frames (`frame` names it in the messages). Two
    // screens of one kind that stay fail when the survey before saw two as well.
    std::vector<std::string> look(const ScreenSurvey& survey, long frame, long stepped);

    // Surveys in which a screen was seen handing over.
    long handOvers() const { return handOvers_; }

private:
    std::array<bool, kSingleScreens.size()> doubledBefore_{};
    std::map<const eng::Node*, long> leavingSince_;  // stepped frame each leaving screen was first seen
    long handOvers_ = 0;
};

}  // namespace monkey
