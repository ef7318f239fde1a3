#pragma once
// Shared pieces of the run's tests: pinned parameters, fresh singletons and stores, a scripted
// board (the opening patterns replaced by one chosen pattern), a run built the way the game
// scene builds it, and helpers that drive it frame by frame.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/KRGameHelper.h"
#include "app/KRGlobal.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/io/UserDefaults.h"
#include "engine/textures/SpriteFrameCache.h"
#include "gameplay/KRGameLayer.h"
#include "gameplay/KRGameUI.h"
#include "gameplay/KRObstacle.h"
#include "gameplay/KRObstaclePatterns.h"
#include "gameplay/KRPlayer.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "testing/fakes/PlatformFake.h"
#include "testing/Harness.h"
#include "testing/game/FreshProcess.h"
#include "ui/TovaEditorConfig.h"
#include "ui/TovaLanguage.h"

namespace runtest {

// The parameters of a run as the tests pin them (independent of the tuned file).
struct Params {
    float smallTime = 0.3f;
    float largeTime = 0.4f;
    float padding = 150.f;
    float beginX = 100.f;
    float beginY = 200.f;
    float playerX = 100.f;
    float playerY = 235.f;
    float smallHeight = 90.f;
    float largeHeight = 150.f;
    float tipsRevive = 3.f;
    float scoreUpperLimit = 99999.f;
    float revivePX = 10.f;
};

inline void pinParams(const Params& p) {
    ParamHelper* t = ParamHelper::getInstance();
    t->setValueByKey("s_smallTime", p.smallTime);
    t->setValueByKey("s_largeTime", p.largeTime);
    t->setValueByKey("s_padding", p.padding);
    t->setValueByKey("s_beginX", p.beginX);
    t->setValueByKey("s_beginY", p.beginY);
    t->setValueByKey("s_playerX", p.playerX);
    t->setValueByKey("s_playerY", p.playerY);
    t->setValueByKey("s_smallHeightOffset", p.smallHeight);
    t->setValueByKey("s_largeHeightOffset", p.largeHeight);
    t->setValueByKey("s_tipsRevive", p.tipsRevive);
    t->setValueByKey("s_scoreUpperLimit", p.scoreUpperLimit);
    t->setValueByKey("s_revivePX", p.revivePX);
}

using mrtest::freshProcess;

// The real patterns, put back after a test that scripted the board.
inline void restorePatterns() {
    KRObstacle::s_data0 = openingFirstPatterns();
    KRObstacle::s_data1 = openingSecondPatterns();
    KRObstacle::s_data2 = endlessPatterns();
}

// Every run opens with `opening` (slot 0 first), then plain stones until the endless part.
inline void scriptBoard(const std::string& opening) {
    const ObstaclePattern first = obstaclePatternFromText(opening.c_str());
    KRObstacle::s_data0.assign(4, first);
    KRObstacle::s_data1.assign(4, obstaclePatternFromText(std::string(60, 'o').c_str()));
}

// The atlases of the run's screens, as the game scene preloads them (English device).
inline void preloadRunAtlases() {
    for (const char* name : {"game0", "game1", "game2", "game3", "english0"})
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string("GameImage/") + name + ".plist",
                                                                  std::string("GameImage/") + name + ".pvr.ccz");
}

inline void registerArmature(const std::string& name) {
    eng::ArmatureDataManager::instance().addArmatureFileInfo("", "", "GameImage/Armature/" + name + ".ExportJson");
}

class RunTest : public ::testing::Test {
protected:
    RunTest() { freshProcess(); }
    ~RunTest() override {
        restorePatterns();
        KRIosAndroid::destroyInstance();
        ParamHelper::destroyInstance();
        KRGameLayer::resetScoreUpperLimit();
    }
    void SetUp() override { pinParams(params); }

    // A run with its HUD in the running scene, wired as the game scene wires them.
    KRGameLayer* startRun(bool withHud = true) {
        layer = KRGameLayer::create();
        harness.scene()->addChild(layer, 1);
        if (withHud) {
            hud = KRGameUI::create();
            harness.scene()->addChild(hud, 2);
            hud->setGameLayer(layer);
            layer->setGameUI(hud);
        }
        return layer;
    }
    // Steps until the character stands ready (at most 3 s).
    void stepUntilReady() {
        ASSERT_TRUE(harness.stepUntil([&] { return layer->getPlayer()->isReady(); }, 180)) << "never ready";
    }
    // A jump taken in the next frame, then the landing.
    void jumpAndLand(bool large) {
        if (large) layer->largeJump();
        else layer->smallJump();
        harness.step();
        stepUntilReady();
    }
    int calls(const std::string& method) const { return int(PlatformFake::instance().countOf(method)); }
    int effectsPlayed(const std::string& path) {
        int n = 0;
        for (const auto& c : harness.audio().calls())
            if (c.kind == eng::AudioCall::Kind::PlayEffect && c.path == path) ++n;
        return n;
    }

    mrtest::Harness harness;
    Params params;
    KRGameLayer* layer = nullptr;
    KRGameUI* hud = nullptr;
};

}  // namespace runtest
