/*
 * Turns the launch arguments into a seed and a list of tuning values, and applies them in launch
 * before the wrapped application starts. The constructor only parses and stores; a bad argument is
 * logged and skipped, so it doesn't stop the start.
 */
#include "scene/KRPhoneApplication.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "scene/KRGameScene.h"
#include "app/KRGlobal.h"
#include "app/ParamHelper.h"
#include "engine/android/PhoneGlue.h"
#include "engine/base/Log.h"
#include "scene/KRMenuScreens.h"

namespace {

// Accepts the text only if the whole of it is a decimal number in range: "42" passes, "42a" and ""
// fail. errno is cleared first because strtol sets it on overflow but doesn't reset it. out is
// written even on failure.
bool wholeNumber(const std::string& text, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && errno == 0 && end && !*end;
}

// "ID=VALUE" with a finite number after the "=".
bool tuningValue(const std::string& text, std::string& id, float& value) {
    const size_t eq = text.find('=');
    // Refuses "=5", "speed" and "speed=". The first "=" splits the text, so "a=b=1" fails later,
    // when "b=1" is read as a number.
    if (eq == 0 || eq == std::string::npos || eq + 1 == text.size()) return false;
    const char* number = text.c_str() + eq + 1;
    char* end = nullptr;
    errno = 0;
    value = std::strtof(number, &end);
    if (errno != 0 || !end || *end || !std::isfinite(value)) return false;
    id = text.substr(0, eq);
    return true;
}

}  // namespace

KRPhoneApplication::KRPhoneApplication(const std::vector<std::string>& launchArgs) {
    for (size_t i = 0; i < launchArgs.size(); ++i) {
        const std::string& name = launchArgs[i];
        if (name != "--seed" && name != "--param") {
            eng::log("KRPhoneApplication: unknown launch argument \"%s\"", name.c_str());
            continue;
        }
        // Consumes the value along with its name, so the loop doesn't take it for another option.
        // A name at the very end gets empty text, which both parsers refuse.
        const std::string text = i + 1 < launchArgs.size() ? launchArgs[++i] : "";
        if (name == "--seed") {
            long seed = 0;
            if (wholeNumber(text, seed)) seed_ = seed;
            else eng::log("KRPhoneApplication: --seed wants a number, not \"%s\"", text.c_str());
            continue;
        }
        std::string id;
        float value = 0.f;
        if (tuningValue(text, id, value)) params_.emplace_back(id, value);
        else eng::log("KRPhoneApplication: --param wants ID=NUMBER, not \"%s\"", text.c_str());
    }
}

bool KRPhoneApplication::launch() {
    // Makers set before the launch are kept as long as they include a main menu.
    if (!KRGameScene::getScreens().mainMenu) KRGameScene::setScreens(menuScreens());
    // Set before the table is read, these values stay: the table keeps a value already there.
    for (const auto& [id, value] : params_) ParamHelper::getInstance()->setValueByKey(id, value);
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
