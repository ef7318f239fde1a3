/*
 * Puts the game's global state back to its starting values inside a running process, and loads the
 * sprite sheets and armatures for the menus. The two functions are separate, so a test without
 * menus can skip the loading. Harness drops loaded frames and armatures when it is built and when
 * it goes, so loadMenuContent() has to follow the Harness's construction.
 */
#include "testing/game/FreshProcess.h"

#include <cstdlib>
#include <string>

#include "app/KRGameHelper.h"
#include "app/KRGlobal.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/textures/SpriteFrameCache.h"
#include "gameplay/KRGameLayer.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "screens/KROpenSoundTips.h"
#include "screens/KRResultUI.h"
#include "testing/fakes/PlatformFake.h"
#include "ui/TovaEditorConfig.h"
#include "ui/TovaLanguage.h"

namespace mrtest {

void freshProcess(long seed) {
    // Cleared first, so scripts and responders a test wants must be set after freshProcess(), not
    // before.
    PlatformFake::instance().reset();
    KRIosAndroid::destroyInstance();
    ParamHelper::destroyInstance();
    TovaEditorConfig::destroyInstance();
    TovaLanguage::destroyInstance();
    KRGameLayer::resetScoreUpperLimit();
    KRGameHelper::initData();
    TovaRole::init();
    TovaRole::init_delay();
    TovaSound::init();
    KRGlobal::GetInstance();  // its creation seeds the generator: before the test's own seed
    // srand48 fixes the sequence of the drand48 family, so equal seeds repeat the same draws from
    // here on.
    srand48(seed);
    // KRGlobal is not among the singletons destroyed above, so its score is put back by hand.
    KRGlobal::setGameScore(0);
    TovaGlobal::setChallengeId(0);
    TovaGlobal::setInChallenge(false);
    TovaGlobal::setAcceptedChallenge(false);
    // processState() returns a reference, so this assignment overwrites the shared state with a
    // default one.
    KRResultUI::processState() = KRResultUI::ProcessState();
    KROpenSoundTips::firstTap = true;
}

void loadMenuContent() {
    for (const char* name : {"game0", "game1", "game6", "game7", "game8", "game9", "game10", "game11", "game12",
                             "game13", "english0", "english1", "english2"}) {
        // Each name gives a pair, such as GameImage/game0.plist with GameImage/game0.pvr.ccz.
        const std::string base = std::string("GameImage/") + name;
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(base + ".plist", base + ".pvr.ccz");
    }
    eng::ArmatureDataManager& armatures = eng::ArmatureDataManager::instance();
    // Role ids start at 1 and include kRoleCount; the first file is
    // GameImage/Armature/AE_Role1.ExportJson.
    for (int id = 1; id <= TovaRole::kRoleCount; ++id)
        armatures.addArmatureFileInfo("", "", "GameImage/Armature/AE_Role" + std::to_string(id) + ".ExportJson");
    for (const char* name : {"AE_Crown", "AE_Logo", "AE_gift", "video", "AE_Fireworks", "AE_NewRecord", "AE_Random"})
        armatures.addArmatureFileInfo("", "", std::string("GameImage/Armature/") + name + ".ExportJson");
}

}  // namespace mrtest
