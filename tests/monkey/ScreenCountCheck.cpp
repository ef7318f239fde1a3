/*
 * Judges each survey against what the one before left in doubledBefore_ and leavingSince_, so one
 * object must see the surveys of a run in order.
 */
#include "tests/monkey/ScreenCountCheck.h"

namespace monkey {

std::vector<std::string> ScreenCountCheck::look(const ScreenSurvey& survey, long frame, long stepped) {
    std::vector<std::string> failures;
    for (size_t i = 0; i < kSingleScreens.size(); ++i) {
        const std::string name = kSingleScreens[i];
        const long n = survey.staying(name);
        if (n > 1 && doubledBefore_[i])
            failures.push_back(std::to_string(n) + " " + name + " screens at once up to frame " + std::to_string(frame));
        doubledBefore_[i] = n > 1;
    }
    // Built afresh each time, so a node missing from this survey loses its start and counts from
    // zero if it leaves again.
    std::map<const eng::Node*, long> stillLeaving;
    for (const auto& [node, name] : survey.leaving) {
        auto seen = leavingSince_.find(node);
        const long since = seen == leavingSince_.end() ? stepped : seen->second;
        stillLeaving[node] = since;
        // A node first seen leaving at step 0 passes at 300 and fails at 310.
        if (stepped - since > kLeavingLimitFrames)
            failures.push_back("a leaving " + name + " is still on show " + std::to_string(stepped - since) +
                               " frames later (frame " + std::to_string(frame) + ")");
    }
    leavingSince_.swap(stillLeaving);
    if (!survey.leaving.empty()) ++handOvers_;
    return failures;
}

}  // namespace monkey
