#pragma once
// Shared pieces of the menu tests: fresh singletons and stores, the menus' pictures and
// armatures as the game scene preloads them, answers from the platform, taps on keyed buttons
// and the balance of the wait indicator.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/KRGameHelper.h"
#include "scene/KRGameScene.h"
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
#include "scene/KRMenuScreens.h"
#include "screens/KROpenSoundTips.h"
#include "screens/KRResultUI.h"
#include "testing/fakes/PlatformFake.h"
#include "testing/Harness.h"
#include "testing/game/FreshProcess.h"
#include "ui/TovaEditorBaseLayer.h"
#include "ui/TovaEditorConfig.h"
#include "ui/TovaLanguage.h"

namespace menutest {

using mrtest::freshProcess;
using mrtest::loadMenuContent;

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
