#pragma once
// What scripted input, the window and the automatic player can ask of the host.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/events/Touch.h"

namespace desktop {

class HostActions {
public:
    virtual ~HostActions() = default;
    virtual void touch(eng::TouchPhase phase, eng::Vec2 designPoint) = 0;
    // A jump as the finger asks for it (a tap on that half of the screen), while a run is in front.
    virtual void jump(bool large) = 0;
    // A tap on the main button of the screen in front, where it has one.
    virtual void pressMainButton() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // `name` is already checked to be a relative .png path (see isSafeShotName).
    virtual void screenshot(const std::string& name) = 0;
    virtual void push(const std::string& type, const std::string& value) = 0;
    virtual void toggleTuningPanel() = 0;
    virtual void quit() = 0;
    virtual eng::Size visibleSize() const = 0;
    // Whether the game shows a script moment ("menu", "run", "result"; see InputScript.h) now.
    virtual bool showsMoment(const std::string& moment) const = 0;
};

}  // namespace desktop
