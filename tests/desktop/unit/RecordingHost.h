/*
 * Stands in for the real host in tests of code that drives one: each action adds a line of text to
 * one list in call order, which a test can read or clear between steps. The two queries change
 * nothing and leave no line.
 */
#pragma once
// A host that records what is asked of it, one line per action.
#include <string>
#include <vector>

#include "desktop/host/HostActions.h"

namespace desktoptest {

class RecordingHost : public desktop::HostActions {
public:
    std::vector<std::string> lines;
    void touch(eng::TouchPhase phase, eng::Vec2 p) override {
        // Indexed by the phase's number, so the order must match eng::TouchPhase. Coordinates are
        // cut to whole numbers: 200.5 is recorded as 200.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        lines.push_back(std::string(names[int(phase)]) + " " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
    }
    void jump(bool large) override { lines.push_back(large ? "jump large" : "jump small"); }
    void pressMainButton() override { lines.push_back("main button"); }
    void background() override { lines.push_back("background"); }
    void foreground() override { lines.push_back("foreground"); }
    void screenshot(const std::string& name) override { lines.push_back("screenshot " + name); }
    void push(const std::string& type, const std::string& value) override { lines.push_back("push " + type + " " + value); }
    void toggleTuningPanel() override { lines.push_back("panel"); }
    void quit() override { lines.push_back("quit"); }
    // Tests work out expected touch points from this size, such as 284 for a quarter of the width.
    eng::Size visibleSize() const override { return eng::Size(1136, 640); }
    std::string shownMoment;  // what showsMoment() says is shown
    bool showsMoment(const std::string& moment) const override { return moment == shownMoment; }
};

}  // namespace desktoptest
