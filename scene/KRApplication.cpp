#include "scene/KRApplication.h"

#include "scene/KRGameScene.h"
#include "app/KRGlobal.h"
#include "scene/KRLaunchScene.h"
#include "app/KRUserData.h"
#include "app/TovaGlobal.h"
#include "app/TovaIosAndroid.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "roles/KRSoundHelper.h"

KRApplication::KRApplication(RenderViewFactory renderViewFactory) : renderViewFactory_(std::move(renderViewFactory)) {}

bool KRApplication::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::instance();
    if (!director.getRenderer() && renderViewFactory_) {
        if (eng::Renderer* view = renderViewFactory_(kWindowTitle)) director.setRenderer(view);
    }
    director.setAnimationInterval(kFrameInterval);
    KRGlobal::GetInstance();  // seeds the random generator
    KRGlobal::initGame();
    TovaIosAndroid::stopAllLocalPush();
    // PVR textures carry their premultiplied-alpha flag in their header, which the engine honours.
    director.runWithScene(KRLaunchScene::createScene());
    // The game scene's atlases decode on worker threads while the launch logo plays.
    KRGameScene::prefetchContent();
    TovaGlobal::setBeginTime();
    return true;
}

void KRApplication::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    if (TovaGlobal::hasOpenNotice()) TovaGlobal::pushRewardNotification();
    TovaGlobal::setEndTime();
    KRSoundHelper::GetInstance()->pauseBackGroundSound();
    // A backgrounded app may be ended with SIGKILL at any moment: what it keeps must be on disk
    // before this returns.
    KRUserData::flushDurably();
}

void KRApplication::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    TovaIosAndroid::stopAllLocalPush();
    TovaGlobal::setEndTime();
    TovaGlobal::dispatchWillEnterForegroundEvent();
    KRSoundHelper::GetInstance()->resumeBackGroundSound();
}
