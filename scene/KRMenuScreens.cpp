/*
 * Supplies the game scene's screen makers as lambdas that create a screen, hand it the scene and
 * pass on null when creation fails.
 */
#include "scene/KRMenuScreens.h"

#include "screens/KRMainUI.h"
#include "screens/KROpenSoundTips.h"
#include "screens/KRResultUI.h"

KRGameScene::Screens menuScreens() {
    KRGameScene::Screens screens;
    screens.openSoundTips = [](KRGameScene& scene) -> eng::Node* {
        KROpenSoundTips* tips = KROpenSoundTips::create();
        if (tips) tips->setGameScene(&scene);
        return tips;
    };
    screens.mainMenu = [](KRGameScene& scene, bool openRank, bool openChallenge, int challengeId) -> eng::Node* {
        KRMainUI* menu = KRMainUI::create();
        if (!menu) return nullptr;
        menu->setGameScene(&scene);
        // Runs after setGameScene, so the menu already knows its scene. When both flags are set
        // the ranking wins and the challenge id is ignored.
        if (openRank) menu->clickRankBtn();
        else if (openChallenge) menu->openChanllengID(challengeId);
        return menu;
    };
    screens.resultScreen = [](KRGameScene& scene) -> eng::Node* {
        KRResultUI* result = KRResultUI::create();
        if (result) result->setGameScene(&scene);
        return result;
    };
    return screens;
}
