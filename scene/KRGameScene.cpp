/*
 * Runs the game's one main scene: it loads the content, then swaps the menu, the run with its HUD,
 * and the result screen as children of itself. init sets up services, fills the caches and opens
 * either the sound tips or home(). From there control moves through home, start, gameOver and
 * restart, which share gameLayer_, gameUI_ and mainMenu_ to know what stands. Menu screens come
 * from replaceable factories that may be unset or return null, and each use allows for that. A
 * wait layer is driven by global events through a counter.
 */
#include "scene/KRGameScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ads/KRADSHelper.h"
#include "app/KRGameHelper.h"
#include "app/KRTrace.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "gameplay/KRGameLayer.h"
#include "gameplay/KRGameUI.h"
#include "gameplay/KRGuideTips.h"
#include "platform/KRIosAndroid.h"
#include "platform/logger/logger.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "scene/KRMenuScreens.h"
#include "ui/KRWaitLayer.h"
#include "ui/TovaEditorBaseLayer.h"

namespace {

// Atlases are numbered from 0, so these counts mean game0 to game18 and, for a language, chinese0
// to chinese2.
constexpr int kGameAtlasCount = 19;
constexpr int kLanguageAtlasCount = 3;
// Roles are numbered from 1, so loops run up to and including this value. It has to match
// TovaRole::kRoleCount, or some roles would lack their armature.
constexpr int kRoleCount = 100;

// Armatures of the menus and effects, registered after the roles, in this order.
const char* const kOtherArmatures[] = {
    "Armature/AE_stone",   "Armature/AE_Logo",     "Armature/AE_Crown",     "Armature/nearby",
    "Armature/whole_role", "Armature/video",       "Armature/AE_gift",      "Armature/dialogue",
    "Armature/AE_Star",    "Armature/AE_Surprise", "Armature/AE_Gashapon",  "Armature/AE_Random",
    "Armature/AE_Fireworks", "Armature/AE_NewRecord", "Armature/AE_Random_Flash",
};

// Starts out with menuScreens() on first use; setScreens replaces the whole set, so a factory left
// empty there is not filled from the defaults.
KRGameScene::Screens& screens() {
    static KRGameScene::Screens s = menuScreens();
    return s;
}

// The pattern must hold exactly one %d. Results longer than 63 characters are cut off.
std::string format(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace

void KRGameScene::setScreens(Screens s) { screens() = std::move(s); }

const KRGameScene::Screens& KRGameScene::getScreens() { return screens(); }

KRGameScene* KRGameScene::create() { return eng::makeAutoreleased<KRGameScene>(); }

KRGameScene::KRGameScene() {
    // The scene's own listeners stay for the life of the app.
    eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
    // Registered before init has made the wait layer. Wait events are counted even then, while
    // loading events are dropped as long as waitLayer_ is null.
    events.addCustomEventListener(TovaGlobal::s_showWaitLayerEvent, [this](eng::EventCustom*) { addWaitReturn(); }, 1,
                                  this);
    events.addCustomEventListener(TovaGlobal::s_hideWaitLayerEvent, [this](eng::EventCustom*) { addHaveReturn(); }, 1,
                                  this);
    events.addCustomEventListener(
        TovaGlobal::s_showLoadingEvent, [this](eng::EventCustom*) { if (waitLayer_) waitLayer_->showLoading(); }, 1,
        this);
    events.addCustomEventListener(
        TovaGlobal::s_hideLoadingEvent, [this](eng::EventCustom*) { if (waitLayer_) waitLayer_->hideLoading(); }, 1,
        this);
}

// initApp goes first because initDelay ends by opening the first screen, and a run may be standing
// from that moment.
bool KRGameScene::init() {
    if (!eng::Scene::init()) return false;
    initApp();
    initDelay();
    return true;
}

// The ads start here, after initApp has called initADSData, and the banner is hidden straight
// away.
void KRGameScene::onEnterTransitionDidFinish() {
    eng::Scene::onEnterTransitionDidFinish();
    KRADSHelper::GetInstance()->initADS();
    KRADSHelper::GetInstance()->admobHideBannerAD();
}

void KRGameScene::initApp() {
    TovaRole::getInstance();
    TovaSound::init();
    ParamHelper::getInstance()->initParam();
    logger_enableCrashReport();
    logger_enableOnlineConfig();
    KRADSHelper::GetInstance()->initADSData();
}

// Needs no scene, so the app calls it while the launch scene is showing. The names must stay the
// same as those preloadContent builds, or the work done ahead goes to files that are not the ones
// loaded later.
void KRGameScene::prefetchContent() {
    std::vector<std::string> pictures;
    for (int n = 0; n < kGameAtlasCount; ++n) pictures.push_back(KRGameHelper::rResouceImageName(format("game%d", n)));
    const char* languageAtlas = KRGameHelper::isChineseLanguage() ? "chinese%d" : "english%d";
    for (int n = 0; n < kLanguageAtlasCount; ++n)
        pictures.push_back(KRGameHelper::rResouceImageName(format(languageAtlas, n)));
    eng::TextureCache::instance().prefetchImages(pictures);
    eng::ArmatureDataManager& armatures = eng::ArmatureDataManager::instance();
    for (int n = 1; n <= kRoleCount; ++n)
        armatures.prefetchArmatureFileInfo(KRGameHelper::rResouceArmName(format("Armature/AE_Role%d", n).c_str()));
    for (const char* name : kOtherArmatures) armatures.prefetchArmatureFileInfo(KRGameHelper::rResouceArmName(name));
}

// One name yields both files, the picture and the plist that cuts it into frames, so they must be
// numbered alike. The texture is added first and the frames are then tied to it by the same path.
void KRGameScene::preloadAtlas(const char* pattern, int n) {
    const std::string name = format(pattern, n);
    const std::string texture = KRGameHelper::rResouceImageName(name);
    eng::TextureCache::instance().addImage(texture);
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(KRGameHelper::rResoucePlistName(name), texture);
}

void KRGameScene::preloadArmature(const char* name) {
    // The description names its own atlas.
    eng::ArmatureDataManager::instance().addArmatureFileInfo("", "", KRGameHelper::rResouceArmName(name));
}

void KRGameScene::preloadContent() {
    for (int n = 0; n < kGameAtlasCount; ++n) preloadAtlas("game%d", n);
    preloadLanguageContent();
    for (int n = 1; n <= kRoleCount; ++n) preloadArmature(format("Armature/AE_Role%d", n).c_str());
    for (const char* name : kOtherArmatures) preloadArmature(name);
}

// Touches only the atlases that depend on the language, and removes none that were loaded for
// another one.
void KRGameScene::preloadLanguageContent() {
    const char* languageAtlas = KRGameHelper::isChineseLanguage() ? "chinese%d" : "english%d";
    for (int n = 0; n < kLanguageAtlasCount; ++n) preloadAtlas(languageAtlas, n);
}

// Content comes before any node that may draw from the caches, and the wait layer before the first
// screen. A background that cannot be created is left out and the game goes on.
void KRGameScene::initDelay() {
    preloadContent();
    initWaitLayer();
    if (TovaEditorBaseLayer* background = TovaEditorBaseLayer::create(kBackgroundLayout)) {
        background->scheduleUpdate();
        addChild(background, kBackgroundZOrder);
    }
    showOpenSoundTips();
}

void KRGameScene::initWaitLayer() {
    KRWaitLayer* wait = KRWaitLayer::create();
    if (!wait) return;
    // Hidden before it is added, so it does not show until the first wait event.
    wait->hideSelf();
    addChild(wait, kWaitLayerZOrder);
    waitLayer_ = wait;
}

// Without a tips screen the game goes straight to the menu. With one, nothing here calls home();
// the tips screen receives this scene and the next step is left to it.
void KRGameScene::showOpenSoundTips() {
    eng::Node* tips = screens().openSoundTips ? screens().openSoundTips(*this) : nullptr;
    if (!tips) {
        home(false, false, 0);
        return;
    }
    addChild(tips);
    KRTrace::emit("scene", "opensound");
}

// The pointers are cleared along with the nodes, since start() and showGameUI() test gameLayer_ to
// learn whether a run stands. Calling this with no run does nothing.
void KRGameScene::removeRun() {
    if (gameLayer_) {
        gameLayer_->removeFromParent();
        gameLayer_ = nullptr;
    }
    if (gameUI_) {
        gameUI_->removeFromParent();
        gameUI_ = nullptr;
    }
}

// Any earlier run is removed first, so that showGame() at the end does not leave two. The HUD is
// not made here; start() adds it when the player leaves the menu.
void KRGameScene::home(bool openRank, bool openChallenge, int challengeId) {
    removeRun();
    KRIosAndroid::GetInstance()->PXHideUserCenter();
    // The menu opens the rank list or the challenge itself, as the flags say.
    if (!openRank && openChallenge) eng::log("receive challengeID = %d #####################################", challengeId);
    if (screens().mainMenu) {
        if (eng::Node* menu = screens().mainMenu(*this, openRank, openChallenge, challengeId)) {
            addChild(menu, kMainMenuZOrder);
            mainMenu_ = menu;
            KRTrace::emit("scene", "mainmenu");
        }
    }
    // A fresh run stands behind the menu, so the menu is shown over its scenery.
    showGame();
}

// Does not look for an existing run, so callers must have removed it or checked that gameLayer_ is
// null.
void KRGameScene::showGame() {
    KRGameLayer* layer = KRGameLayer::create();
    if (!layer) return;
    addChild(layer, kGameLayerZOrder);
    gameLayer_ = layer;
    layer->setGameScene(this);
}

// Call after showGame(): the HUD and the game layer are given pointers to each other here, and a
// layer made later would not know this HUD.
void KRGameScene::showGameUI() {
    KRGameUI* hud = KRGameUI::create();
    if (!hud) return;
    addChild(hud, kGameUIZOrder);
    gameUI_ = hud;
    hud->setGameLayer(gameLayer_);
    if (gameLayer_) gameLayer_->setGameUI(hud);
}

// Normally takes over the run that home() placed behind the menu, so only the menu goes and the
// HUD comes.
void KRGameScene::start() {
    if (mainMenu_) {
        mainMenu_->removeFromParent();
        mainMenu_.reset();
    }
    // After a run whose result screen could not be shown no run stands: stand one.
    if (!gameLayer_) showGame();
    resultDue_ = false;
    showGameUI();
    KRTrace::emit("scene", "run");
    if (TovaGlobal::isFirtTimePlay()) {
        // Marked before the guide is created, so the first-time branch is taken once even if the
        // guide cannot be made.
        TovaGlobal::setIsnotFirstTimePlay();
        if (KRGuideTips* guide = KRGuideTips::create()) addChild(guide, kGuideZOrder);
    }
}

// Replaces the run directly, without the menu or the first-time guide.
void KRGameScene::restart() {
    removeRun();
    resultDue_ = false;
    showGame();
    showGameUI();
    KRTrace::emit("scene", "run");
}

void KRGameScene::gameOver() {
    removeRun();
    eng::Node* result = screens().resultScreen ? screens().resultScreen(*this) : nullptr;
    if (!result) {
        // With no result screen to add, this flag records that one is still owed; start() and
        // restart() clear it.
        resultDue_ = true;
        return;
    }
    addChild(result, kResultZOrder);
    KRTrace::emit("scene", "result");
}

// Waits may overlap, so only the first shows the layer and only the last hides it: show, show,
// hide, hide counts 1, 2, 1, 0.
void KRGameScene::addWaitReturn() {
    ++waitCount_;
    eng::log("==--->%d", waitCount_);
    if (waitCount_ == 1 && waitLayer_) waitLayer_->showSelf();
}

// Each hide event must answer one show event. A surplus one would take the count to -1, and the
// next show would only bring it back to 0 and leave the layer hidden.
void KRGameScene::addHaveReturn() {
    --waitCount_;
    eng::log("<==---%d", waitCount_);
    if (waitCount_ == 0 && waitLayer_) waitLayer_->hideSelf();
}
