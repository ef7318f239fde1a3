/*
 * Turns the launch arguments into an optional seed, then starts the wrapped KRApplication with its
 * screens and random generator ready. The glue builds the object through the factory set in
 * registerWithGlue(), so that has to run before the glue needs an application.
 */
#include "app/KRPhoneApplication.h"

#include <cstdlib>
#include <memory>

#include "app/KRGameScene.h"
#include "app/KRGlobal.h"
#include "engine/android/PhoneGlue.h"
#include "engine/base/Log.h"
#include "screens/KRMenuScreens.h"

KRPhoneApplication::KRPhoneApplication(const std::vector<std::string>& launchArgs) {
    for (size_t i = 0; i < launchArgs.size(); ++i) {
        if (launchArgs[i] != "--seed") {
            eng::log("KRPhoneApplication: unknown launch argument \"%s\"", launchArgs[i].c_str());
            continue;
        }
        char* end = nullptr;
        // ++i consumes the value, so the loop does not report it as an unknown argument; a
        // trailing "--seed" yields "" and is refused below.
        const char* text = i + 1 < launchArgs.size() ? launchArgs[++i].c_str() : "";
        const long seed = std::strtol(text, &end, 10);
        // The whole text has to be a number: "12" is taken, "12x" stops at the x and is refused.
        if (*text && end && !*end) seed_ = seed;
        else eng::log("KRPhoneApplication: --seed wants a number, not \"%s\"", text);
    }
}

bool KRPhoneApplication::launch() {
    // Screens set earlier by other code are kept.
    if (!KRGameScene::getScreens().mainMenu) KRGameScene::setScreens(menuScreens());
    // The first use of the progress object seeds the generator with the time; a given seed
    // replaces it before the launch draws anything.
    KRGlobal::GetInstance();
    if (seed_) srand48(*seed_);
    return app_.applicationDidFinishLaunching();
}

void KRPhoneApplication::registerWithGlue() {
    eng::PhoneGlue::instance().setAppFactory(
        [](const std::vector<std::string>& args) { return std::make_unique<KRPhoneApplication>(args); });
}
