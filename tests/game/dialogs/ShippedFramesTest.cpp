// The pictures the screens between runs show, in both languages: every frame their layouts and
// their code name is in an atlas the game scene loads, and every role's animation has the
// movements the cards and the buy dialog play.
#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/SpriteFrameCache.h"
#include "testing/Harness.h"
#include "ui/TovaEditorConfig.h"
#include "ui/UnitType.h"

namespace {

const char* const kLayouts[] = {"SelectRolePanel.xml", "Hero.xml", "BuyDlg.xml", "NullGold.xml", "NullPX.xml",
                                "GoldDesc.xml", "SettingPanel2.xml", "Developer.xml", "Prompt.xml",
                                "PXLoginOrSignin2.xml", "PXLoginOrSignin3.xml", "AD1.xml", "AD2.xml"};

// Frames the code switches to.
const char* const kCodeFrames[] = {
    "PX/Challenge_Select.png", "Select.png", "New.png", "NotEnoughPX.png", "On.png", "Off.png",
    "LoginToChallenge.png", "Login.png", "InterChallenge.png", "UI/Btn_Rank.png", "LoginToGet.png",
    "ShakeCharacter.png", "NotLoginShake.png", "Shake.png", "ChallengeNewCharacter.png", "NotLoginChallenge.png",
    "Challenge_Btn1.png", "Bonus.png"};

// What the game scene loads at start: the game atlases and those of one language.
void loadAtlasesFor(const std::string& language) {
    eng::SpriteFrameCache::instance().removeAllSpriteFrames();
    for (int n = 0; n <= 18; ++n)
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("GameImage/game" + std::to_string(n) + ".plist");
    for (int n = 0; n <= 2; ++n)
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("GameImage/" + language + std::to_string(n) + ".plist");
}

class ShippedFramesTest : public ::testing::Test {
protected:
    ShippedFramesTest() { TovaEditorConfig::destroyInstance(); }
    ~ShippedFramesTest() override { TovaEditorConfig::destroyInstance(); }
    mrtest::Harness harness;
};

TEST_F(ShippedFramesTest, EveryFrameNamedIsInTheLoadedAtlasesInBothLanguages) {
    for (const char* language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        loadAtlasesFor(language);
        eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
        for (const char* layout : kLayouts) {
            const auto& rows = TovaEditorConfig::getInstance()->getDataByName(layout);
            EXPECT_FALSE(rows.empty()) << layout;
            for (const EditorData& row : rows) {
                const int kind = getUnitTypeOfString(row.type);
                if (row.type == "layer" || kind > UnitType9Sprite) continue;
                EXPECT_NE(cache.getSpriteFrameByName(row.fullpath), nullptr) << layout << ": " << row.fullpath;
            }
        }
        for (const char* name : kCodeFrames) EXPECT_NE(cache.getSpriteFrameByName(name), nullptr) << name;
    }
}

// The frame names of an atlas description (the keys of its "frames" dictionary).
std::set<std::string> frameNamesOf(const std::string& plist) {
    const std::string text = eng::FileUtils::instance().getDataFromFile(plist);
    static const std::regex key("<key>([^<]+\\.png)</key>");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// A picture with words exists once per language under one name, so that each language finds all
// of its own and only its own.
TEST_F(ShippedFramesTest, EachLanguageAtlasHasTheFramesOfTheOther) {
    for (int n = 0; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const std::set<std::string> chinese = frameNamesOf("GameImage/chinese" + std::to_string(n) + ".plist");
        const std::set<std::string> english = frameNamesOf("GameImage/english" + std::to_string(n) + ".plist");
        EXPECT_FALSE(chinese.empty());
        EXPECT_EQ(chinese, english);
        for (int g = 0; g <= 18; ++g)
            for (const std::string& name : frameNamesOf("GameImage/game" + std::to_string(g) + ".plist"))
                EXPECT_EQ(chinese.count(name), 0u) << name << " is also in game" << g;
    }
}

TEST_F(ShippedFramesTest, EveryRoleAnimationHasTheMovementsOfTheList) {
    for (int id = 1; id <= 100; ++id) {
        const std::string name = "AE_Role" + std::to_string(id);
        ASSERT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/" + name + ".ExportJson"));
        eng::Armature* armature = eng::Armature::create(name);
        ASSERT_NE(armature, nullptr) << name;
        const std::vector<std::string> movements = armature->getAnimation()->getMovementNames();
        for (const char* movement : {"AE_Role_Idle", "AE_Role_Yigou", "AE_Role_Weigou"})
            EXPECT_NE(std::find(movements.begin(), movements.end(), movement), movements.end()) << name << " " << movement;
    }
}

}  // namespace
