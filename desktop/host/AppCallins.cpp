#include "desktop/host/AppCallins.h"

#include <cstdlib>

#include "scene/KRApplication.h"
#include "scene/KRGameScene.h"
#include "app/KRGlobal.h"
#include "scene/KRMenuScreens.h"

namespace desktop {

AppCallins::AppCallins(std::function<eng::Renderer*(const std::string& title)> makeRenderView)
    : app_(std::make_unique<KRApplication>(std::move(makeRenderView))) {}

AppCallins::~AppCallins() = default;

bool AppCallins::launch(std::optional<long> seed) {
    // The game scene's menus, unless the application has set them already.
    if (!KRGameScene::getScreens().mainMenu) KRGameScene::setScreens(menuScreens());
    // The first use of the progress object seeds the generator with the time; reseeding right
    // after replaces that seed, and the launch's own use then finds it seeded.
    KRGlobal::GetInstance();
    if (seed) srand48(*seed);
    launched_ = app_->applicationDidFinishLaunching();
    return launched_;
}

void AppCallins::enterBackground() {
    if (!launched_ || background_) return;
    background_ = true;
    app_->applicationDidEnterBackground();
}

void AppCallins::enterForeground() {
    if (!launched_ || !background_) return;
    background_ = false;
    app_->applicationWillEnterForeground();
}

}  // namespace desktop
