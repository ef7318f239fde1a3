#pragma once
// The application object as the phone glue starts it. Launch arguments, as the desktop host's
// options of the same names: "--seed N" replaces the start-up seed of the random generator
// (reproducible runs); "--param ID=VALUE" sets a tuning value before the launch (repeatable).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scene/KRApplication.h"
#include "engine/android/PhoneApp.h"

class KRPhoneApplication : public eng::PhoneApp {
public:
    explicit KRPhoneApplication(const std::vector<std::string>& launchArgs);

    bool launch() override;
    void enterBackground() override { app_.applicationDidEnterBackground(); }
    void enterForeground() override { app_.applicationWillEnterForeground(); }

    // Makes the glue start this application object.
    static void registerWithGlue();

private:
    KRApplication app_;
    std::optional<long> seed_;
    std::vector<std::pair<std::string, float>> params_;
};
