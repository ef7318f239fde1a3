#pragma once
// What the phone glue starts and tells of the app's lifecycle: the application object's call-ins,
// behind an interface so that the engine knows no game class. The app registers a factory with
// PhoneGlue::setAppFactory before Java creates the activity (the library's load hook does).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class PhoneApp {
public:
    virtual ~PhoneApp() = default;
    // The surface exists and has its size: start the game. False when it cannot start.
    virtual bool launch() = 0;
    // Returns once what the app keeps is on disk.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

// Gets the launch arguments the activity was started with (an intent's extras, for debugging
// and tests), as the Java side passed them.
using PhoneAppFactory = std::function<std::unique_ptr<PhoneApp>(const std::vector<std::string>& launchArgs)>;

}  // namespace eng
