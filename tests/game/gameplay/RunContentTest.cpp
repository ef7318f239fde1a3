// The shipped content the run's screens and nodes ask for: every layout key a screen looks up,
// every picture its layout names, the armatures with the movements the run plays, the sounds.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/io/FileUtils.h"
#include "gameplay/KRGameUI.h"
#include "gameplay/KRGuideTips.h"
#include "offers/KRNullPXForGameScene.h"
#include "offers/KRPXLoginOrSignin.h"
#include "offers/KRRevive.h"
#include "tests/game/gameplay/RunTestSupport.h"

namespace {

using runtest::RunTest;

// Checks that the content the run asks for by name is really there. A table pairs each screen with
// its layout file and with the keys it looks up only after construction; the test builds each
// screen, performs those lookups, and collects what a static missing-key observer and the log
// report. Further tests register the stone and role armatures to ask for their movements, and look
// for the sound files named by the role table. A key, movement or sound newly used by the game has
// to be added to these lists by hand, or nothing here covers it.
struct KeyUse {
    const char* registry;  // "btn", "sprite", "label"
    const char* key;
};

// One row of the table. The layout name must equal what the built screen returns from
// getLayoutName, and build makes a new screen whose own constructor lookups are observed as well.
struct Screen {
    const char* layout;
    std::function<TovaEditorBaseLayer*()> build;
    // Keys looked up after construction: in touch hooks and answers.
    std::vector<KeyUse> later;
};

const std::vector<Screen>& screens() {
    // Built on the first call and kept, so the reference handed out stays valid.
    static const std::vector<Screen> list = {
        {"GameUI.xml", [] { return KRGameUI::create(); }, {{"sprite", "left"}, {"sprite", "right"}, {"label", "score"}}},
        {"GuideTips.xml", [] { return KRGuideTips::create(); }, {{"btn", "ok"}}},
        {"Revive.xml", [] { return KRRevive::create(); },
         {{"btn", "closeBtn"}, {"btn", "adBtn4"}, {"btn", "pxBtn4"}, {"label", "PX"}, {"label", "px4"}}},
        {"NullPXForGameScene.xml", [] { return KRNullPXForGameScene::create(); },
         {{"btn", "OKBtn"}, {"btn", "closeBtn"}}},
        {"PXLoginOrSignin.xml", [] { return KRPXLoginOrSignin::create(PXLoginToRevive); },
         {{"btn", "loginBtn"}, {"btn", "signinBtn"}, {"btn", "closeBtn"}, {"sprite", "content"}}},
    };
    return list;
}

class RunContentTest : public RunTest {};

TEST_F(RunContentTest, EveryScreenFindsEveryKeyAndPictureItUses) {
    // Comes before any screen is built, as a picture whose atlas is not loaded would be logged as
    // having no sprite frame.
    runtest::preloadRunAtlases();
    std::vector<std::string> misses;
    // The observer writes into the local list and is called during build too, so it is set before
    // the first screen.
    TovaEditorBaseLayer::setMissingKeyObserver([&](const std::string& layout, const char* registry,
                                                   const std::string& key) {
        misses.push_back(layout + ": " + registry + " \"" + key + "\"");
    });
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.layout);
        // Both records start empty for each screen, so a miss is reported under the layout that
        // caused it.
        misses.clear();
        harness.clearLog();
        TovaEditorBaseLayer* layer = screen.build();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLayoutName(), screen.layout);
        EXPECT_GT(layer->getDesc().width, 0.f) << "described in UIEditorDesc.xml";
        harness.scene()->addChild(layer);
        // Lets the screen enter the scene and run its first frames, so that lookups and log lines
        // from there are caught too.
        harness.step(2);
        for (const KeyUse& use : screen.later) {
            // The registry becomes a std::string because comparing two char pointers with == would
            // compare addresses, not text.
            const std::string r = use.registry;
            // The results are dropped on purpose: a lookup that fails reports itself to the
            // observer.
            if (r == "btn") layer->getBtnByKey(use.key);
            else if (r == "sprite") layer->getSpriteByKey(use.key);
            else layer->getLabelByKey(use.key);
        }
        EXPECT_TRUE(misses.empty()) << ::testing::PrintToString(misses);
        // A missing picture, a font problem or a skipped part of a layout does not stop a screen
        // from being built. It shows just as a log line, so the log is searched for these phrases.
        for (const std::string& line : harness.logLines()) {
            EXPECT_EQ(line.find("no sprite frame"), std::string::npos) << line;
            EXPECT_EQ(line.find("BMFont"), std::string::npos) << line;
            EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
        }
        // Taken down before the next screen is built, so that its updates cannot add to the next
        // one's log.
        layer->removeFromParent();
        harness.step();
    }
    // The observer is static and refers to the local list, so it must not stay set after this
    // test.
    TovaEditorBaseLayer::setMissingKeyObserver(nullptr);
}

TEST_F(RunContentTest, StoneAndRolesHaveTheMovementsTheRunPlaysAndLookDifferent) {
    eng::ArmatureDataManager& armatures = eng::ArmatureDataManager::instance();
    runtest::registerArmature("AE_stone");
    auto stone = armatures.getArmatureData("AE_stone");
    ASSERT_NE(stone, nullptr);
    // movementIndex is zero or more for a movement that exists, so index 0, the first one, counts
    // as found.
    for (const char* m : {"AE_stone_Idle", "AE_stone_Loop", "AE_stone_Out"}) EXPECT_GE(stone->movementIndex(m), 0) << m;

    std::set<std::string> looks;
    for (int i = 1; i <= 100; ++i) {
        const std::string name = "AE_Role" + std::to_string(i);
        SCOPED_TRACE(name);
        runtest::registerArmature(name);
        auto role = armatures.getArmatureData(name);
        ASSERT_NE(role, nullptr);
        for (const char* m : {"AE_Role_Idle", "AE_Role_One", "AE_Role_Two", "AE_Role_Step", "AE_Role_Weigou",
                              "AE_Role_Yigou"})
            EXPECT_GE(role->movementIndex(m), 0) << m;
        // The set keeps equal contents once. Two roles sharing the same picture bytes would leave
        // 99 entries, even though their file names differ.
        looks.insert(eng::FileUtils::instance().getDataFromFile("GameImage/Armature/" + name + ".pvr.ccz"));
    }
    EXPECT_EQ(looks.size(), 100u) << "every role has its own picture";
}

TEST_F(RunContentTest, SoundsOfTheRunExist) {
    const eng::FileUtils& files = eng::FileUtils::instance();
    EXPECT_TRUE(files.isFileExist("SoundFiles/Eff_Dead.mp3"));
    EXPECT_TRUE(files.isFileExist("SoundFiles/Eff_Fall.mp3"));
    // Each role names ten sounds, five English and five Chinese. The fields hold bare file names,
    // so the folder is put in front before the check.
    for (const RoleInfo& role : TovaRole::getRoles())
        for (const std::string* file : {&role.oneSoundEn, &role.twoSoundEn, &role.deadSoundEn, &role.eatSoundEn,
                                        &role.oneSoundCn, &role.twoSoundCn, &role.deadSoundCn, &role.eatSoundCn,
                                        &role.openSoundEn, &role.openSoundCn})
            EXPECT_TRUE(files.isFileExist("SoundFiles/" + *file)) << *file;
}

}  // namespace
