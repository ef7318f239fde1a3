#pragma once
// The one game scene: it lives as long as the app and swaps its layers as the player moves
// between the main menu, the run with its HUD and the result screen. It counts the outstanding
// waits for the platform and shows the wait layer while there are any.
#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "app/KRSceneFlow.h"
#include "engine/nodes/Scene.h"

class KRGameLayer;
class KRGameUI;
class KRWaitLayer;

class KRGameScene : public eng::Scene, public KRSceneFlow {
public:
    static constexpr int kBackgroundZOrder = 0;
    static constexpr int kGameLayerZOrder = 1;
    static constexpr int kGameUIZOrder = 2;
    static constexpr int kMainMenuZOrder = 3;
    static constexpr int kResultZOrder = 5;
    static constexpr int kGuideZOrder = 9999;
    static constexpr int kWaitLayerZOrder = 99999;
    static constexpr const char* kBackgroundLayout = "BG.xml";

    // Makers of the menu screens: the open-sound prompt, the main menu (given the rank flag,
    // the challenge flag and the challenge id to open) and the result screen. Each gets the
    // scene and returns the screen, or null. A screen without a maker is left out: the
    // prompt's place goes straight to home(), home() stands the run's scenery without a menu,
    // and gameOver() only notes that the result screen is due.
    struct Screens {
        std::function<eng::Node*(KRGameScene&)> openSoundTips;
        std::function<eng::Node*(KRGameScene&, bool openRank, bool openChallenge, int challengeId)> mainMenu;
        std::function<eng::Node*(KRGameScene&)> resultScreen;
    };
    static void setScreens(Screens screens);
    static const Screens& getScreens();

    static KRGameScene* create();
    KRGameScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void initApp();
    void initDelay();
    void initWaitLayer();
    void showOpenSoundTips();
    void home(bool openRank = false, bool openChallenge = false, int challengeId = 0) override;
    void showGame();
    void showGameUI();
    void start() override;
    void restart() override;
    void gameOver() override;
    void addWaitReturn();
    void addHaveReturn();

    KRGameLayer* getGameLayer() const { return gameLayer_; }
    eng::Node* getMainMenu() const { return mainMenu_.get(); }
    KRGameUI* getGameUI() const { return gameUI_; }
    KRWaitLayer* getWaitLayer() const { return waitLayer_; }
    int getWaitCount() const { return waitCount_; }
    // A run ended while no result screen could be made.
    bool isResultDue() const { return resultDue_; }

    // Every atlas (the shared ones and those of the device's language) and every armature the
    // screens name, into the engine's caches.
    static void preloadContent();
    // Starts reading that content ahead: the atlas pictures decode on the texture cache's workers
    // and the armature descriptions are read, so that preloadContent later only adopts them.
    static void prefetchContent();
    // The atlases of the device's language only (their frames replace the other language's).
    static void preloadLanguageContent();

private:
    void removeRun();
    static void preloadAtlas(const char* format, int n);
    static void preloadArmature(const char* name);

    KRGameLayer* gameLayer_ = nullptr;  // child
    // Held, so that a menu which took itself away is still safe to remove.
    eng::RefPtr<eng::Node> mainMenu_;
    KRGameUI* gameUI_ = nullptr;        // child
    KRWaitLayer* waitLayer_ = nullptr;  // child
    int32_t waitCount_ = 0;
    bool resultDue_ = false;
};
