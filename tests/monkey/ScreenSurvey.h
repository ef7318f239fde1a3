#pragma once
// What is on the screen now: the running scene and every layout-built layer in it by class
// name, and the centres of their visible buttons in design points (touch targets).
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}  // namespace eng

namespace monkey {

struct ScreenSurvey {
    std::string sceneName;
    std::vector<std::string> screenNames;  // layout-built layers, outermost first
    // The main menus and result screens among them that are handing over to the next screen
    // (animating out, or gone at the next step): by node, beside their class name.
    std::vector<std::pair<const eng::Node*, std::string>> leaving;
    std::vector<eng::Vec2> buttons;

    // Screens of class `name` on show that are not leaving.
    long staying(const std::string& name) const;

    // Surveys the director's running scene (empty without one).
    static ScreenSurvey ofRunningScene();
};

// The class name of `node` as written in the source ("KRMainUI").
std::string classNameOf(const eng::Node& node);

}  // namespace monkey
