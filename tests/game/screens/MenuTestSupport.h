#pragma once
// Shared pieces of the menu tests: fresh singletons and stores, the menus' pictures and
// armatures as the game scene preloads them, answers from the platform, taps on keyed buttons
// and the balance of the wait indicator.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/KRGameHelper.h"
#include "app/KRGameScene.h"
#include "app/KRGlobal.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "screens/KRMenuScreens.h"
#include "screens/KROpenSoundTips.h"
#include "screens/KRResultUI.h"
#include "tests/fakes/PlatformFake.h"
#include "tests/support/Harness.h"
#include "ui/TovaEditorBaseLayer.h"
#include "ui/TovaEditorConfig.h"
#include "ui/TovaLanguage.h"

namespace menutest {

constexpr long kSeed = 20260314;

// The pictures and armatures the menus name, loaded the way the game scene loads them.
inline void loadMenuContent() {
    for (const char* name : {"game0", "game1", "game6", "game7", "game8", "game9", "game10", "game11", "game12",
                             "game13", "english0", "english1", "english2"}) {
        const std::string base = std::string("GameImage/") + name;
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(base + ".plist", base + ".pvr.ccz");
    }
    eng::ArmatureDataManager& armatures = eng::ArmatureDataManager::instance();
    for (int id = 1; id <= TovaRole::kRoleCount; ++id)
        armatures.addArmatureFileInfo("", "", "GameImage/Armature/AE_Role" + std::to_string(id) + ".ExportJson");
    for (const char* name : {"AE_Crown", "AE_Logo", "AE_gift", "video", "AE_Fireworks", "AE_NewRecord", "AE_Random"})
        armatures.addArmatureFileInfo("", "", std::string("GameImage/Armature/") + name + ".ExportJson");
}

// Every singleton and store the menus read starts afresh, as in a new process.
inline void freshProcess() {
    PlatformFake::instance().reset();
    KRIosAndroid::destroyInstance();
    ParamHelper::destroyInstance();
    TovaEditorConfig::destroyInstance();
    TovaLanguage::destroyInstance();
    KRGameHelper::initData();
    TovaRole::init();
    TovaRole::init_delay();
    TovaSound::init();
    KRGlobal::GetInstance();  // its creation seeds the generator: before the test's own seed
    srand48(kSeed);
    KRGlobal::setGameScore(0);
    TovaGlobal::setChallengeId(0);
    TovaGlobal::setInChallenge(false);
    TovaGlobal::setAcceptedChallenge(false);
    KRResultUI::processState() = KRResultUI::ProcessState();
    KROpenSoundTips::firstTap = true;
}

class MenuTest : public ::testing::Test {
protected:
    MenuTest() : MenuTest(mrtest::Harness::Options()) {}
    explicit MenuTest(const mrtest::Harness::Options& options) : harness(options) {
        freshProcess();
        loadMenuContent();
    }
    ~MenuTest() override {
        KRGameScene::setScreens({});
        KRIosAndroid::destroyInstance();  // pending completions let go of their screens
        ParamHelper::destroyInstance();
    }

    PlatformFake& fake() { return PlatformFake::instance(); }
    KRAndroidCpp& java() { return *KRAndroidCpp::toIns(); }
    int calls(const std::string& method) { return int(fake().countOf(method)); }
    int lastId(const std::string& method) { return fake().lastRequestId(method); }

    // Adds `screen` to the running scene and lets it enter.
    template <class T>
    T* show(T* screen) {
        EXPECT_NE(screen, nullptr);
        harness.scene()->addChild(screen);
        harness.step();
        return screen;
    }

    // The game scene with the menus' screens, running.
    KRGameScene* enterGameScene() {
        KRGameScene::setScreens(menuScreens());
        KRGameScene* scene = KRGameScene::create();
        EXPECT_NE(scene, nullptr);
        eng::Director::instance().replaceScene(scene);
        harness.step();
        return scene;
    }

    // Taps the centre of a button (or any node) where it is on the screen.
    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getParent(), nullptr);
        const eng::Rect box = node->getBoundingBox();
        harness.tap(node->getParent()->convertToWorldSpace(eng::Vec2(box.midX(), box.midY())));
    }

    // Answers the latest request of `method` and runs the answer on the game thread.
    void answerSubmit(bool ok, const std::string& json, int kind) {
        java().PXAsyncSubmitScoreCallback(lastId("PXAsyncSubmitScore"), ok, json, kind);
        harness.step();
    }
    void answerChallengeRecord(bool ok, const std::string& json) {
        java().PXAsyncGetChallengeRecordCallback(lastId("PXAsyncGetChallengeRecord"), ok, json);
        harness.step();
    }

    // Waits begun minus waits ended for `tag`, from the wait events' log lines.
    int openWaits(const std::string& tag) const {
        return harness.countLogged("-->" + tag) - harness.countLogged("<--" + tag);
    }

    // Children of `parent` of type T.
    template <class T>
    std::vector<T*> childrenOf(const eng::Node* parent) const {
        std::vector<T*> found;
        for (eng::Node* child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }

    mrtest::Harness harness;
};

}  // namespace menutest
