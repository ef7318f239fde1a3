#pragma once
// The application object as the phone glue starts it. Launch arguments: "--seed N" replaces the
// start-up seed of the random generator (reproducible runs, as the desktop host's option does).
#include <optional>
#include <string>
#include <vector>

#include "app/KRApplication.h"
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
};
