#pragma once
// The game booted headless for a benchmark, as the menu tests boot it: the harness, the game
// scene with the menus' screens, and the ideal player's input for a played run. Only for
// benchmarks built with the tests' harness (MR_BENCH_HAS_HARNESS).
#include <benchmark/benchmark.h>

#include "scene/KRGameScene.h"
#include "app/KRUserData.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "gameplay/KRGameLayer.h"
#include "gameplay/KRObstacle.h"
#include "gameplay/KRPlayer.h"
#include "platform/KRIosAndroid.h"
#include "scene/KRMenuScreens.h"
#include "testing/fakes/PlatformFake.h"
#include "testing/Harness.h"
#include "testing/game/FreshProcess.h"

namespace benchgame {

constexpr float kFrame = 1.f / 60.f;

// The encrypted store builds its key once per process from the device id, as in the tests.
inline void oncePerProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    PlatformFake::instance().setText("PXGetDeviceID", "test-device-0001");
    KRUserData::GetInstance();
}

// Every singleton and store starts afresh, and the menus' pictures and armatures are loaded
// the way the game scene loads them, as in the menu tests; then no guide and no gift pop-up.
inline void freshProcess() {
    oncePerProcess();
    mrtest::freshProcess();
    TovaGlobal::setIsnotFirstTimePlay();  // no guide
    TovaGlobal::setGiftHavePop(true);     // no gift pop-up over the result
    mrtest::loadMenuContent();
}

// A headless game with the menus' screens: the harness, then the game scene running.
struct Game {
    Game() {
        freshProcess();
        KRGameScene::setScreens(menuScreens());
        scene = KRGameScene::create();
        eng::Director::instance().replaceScene(scene);
        harness.step();
        // Without the generated pictures, fonts and armatures the screens are nearly empty.
        ready = eng::FileUtils::instance().isFileExist("FontFiles/num.fnt");
    }
    ~Game() {
        eng::Director::instance().getRunningScene()->removeAllChildren();
        harness.step();
        KRGameScene::setScreens({});
        KRIosAndroid::destroyInstance();  // pending completions let go of their screens
        ParamHelper::destroyInstance();
        PlatformFake::instance().reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // home(), then the run begins (the scenery behind the menu becomes the played run).
    void startRun() {
        scene->home();
        harness.step();
        scene->start();
        harness.stepUntil([&] { return scene->getGameUI() && scene->getGameLayer(); }, 120);
    }

    mrtest::Harness harness;
    KRGameScene* scene = nullptr;
    bool ready = false;
};

inline bool skipUnlessReady(const Game& game, benchmark::State& state) {
    if (!game.ready) state.SkipWithError("generated assets are missing (build the assets target)");
    return !game.ready;
}

// The ideal player's request: a small jump onto a stone, a large one over a gap.
inline bool playOneFrameOfInput(KRGameLayer& layer) {
    KRPlayer* player = layer.getPlayer();
    if (layer.isEnded() || !player || !player->isReady() || layer.getPendingJump() != KRGameLayer::NoJumpRequest)
        return false;
    const KRObstacle* next = layer.getStoneAt(layer.getPlayerIndex() + 1);
    if (next && next->getType() == ObstacleGap)
        layer.largeJump();
    else
        layer.smallJump();
    return true;
}

}  // namespace benchgame
