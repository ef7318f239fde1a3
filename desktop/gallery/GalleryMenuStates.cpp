// The screens between and during runs: the sound prompt, the main menu, the HUD with its guide
// and revive offer, the result screen with each of its cards and its gift corner, the gift panel.
#include <functional>
#include <string>

#include "scene/KRGameScene.h"
#include "app/TovaKit.h"
#include "desktop/gallery/GalleryCatalogue.h"
#include "desktop/gallery/GallerySamples.h"
#include "engine/nodes/Scene.h"
#include "gameplay/KRGameUI.h"
#include "gameplay/KRGuideTips.h"
#include "offers/KRGiftPanel.h"
#include "offers/KRNullPXForGameScene.h"
#include "offers/KRPaperTips.h"
#include "offers/KRPaperTips2.h"
#include "offers/KRRevive.h"
#include "screens/KRMainUI.h"
#include "screens/KROpenSoundTips.h"
#include "screens/KRResultUI.h"

namespace {

using namespace gallerysamples;

// Lower than kBest, so the states using it show a run that falls short of the record.
constexpr int kScore = 4321;
constexpr int kBest = 4567;
// A saved task of 60 points with 15 reached before a run of 20: 35 reached, the task still open.
constexpr int kTaskRun = 20;
constexpr int kTaskReached = 15;

// Looks through all direct children before going deeper, so a direct child wins over a match
// nested in an earlier sibling. The parent itself is never a match, and it must not be null.
template <class T>
T* childOf(eng::Node* parent) {
    for (eng::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    for (eng::Node* child : parent->getChildren())
        if (T* found = childOf<T>(child)) return found;
    return nullptr;
}

KRMainUI* mainMenu(eng::Scene* scene) {
    KRMainUI* menu = KRMainUI::create();
    if (menu) scene->addChild(menu, KRGameScene::kMainMenuZOrder);
    return menu;
}

KRGameUI* hud(eng::Scene* scene) {
    KRGameUI* ui = KRGameUI::create();
    if (ui) scene->addChild(ui, KRGameScene::kGameUIZOrder);
    return ui;
}

// `records` runs after the process state is reset, before the screen is built.
KRResultUI* resultScreen(eng::Scene* scene, int score, int best, bool giftReady,
                         const std::function<void()>& records = {}) {
    // States are built one after another in the same process, so everything an earlier one may
    // have left is set again here: progress, gift, both process states and the saved task. All of
    // it comes before create(), so the screen is built from these records and not from the last
    // state's.
    setProgress(score, best);
    setGift(giftReady);
    KRPaperTips::resetProcessState();
    KRResultUI::processState() = KRResultUI::ProcessState();
    clearSavedTask();
    // Runs after clearSavedTask(), which would otherwise wipe the task that savedTaskCard() saves
    // here. An empty function, the default, is skipped.
    if (records) records();
    KRResultUI* result = KRResultUI::create();
    if (result) scene->addChild(result, KRGameScene::kResultZOrder);
    return result;
}

// The result screen whose offer card chose the task (or its discount) from the saved task: the
// card restores it as it does in a new process.
TovaEditorBaseLayer* savedTaskCard(eng::Scene* scene, bool discount) {
    // The task is saved through the callback because it has to be in place when the result screen,
    // and the card inside it, are created; saving it afterwards would be too late for the card to
    // restore it.
    KRResultUI* result = resultScreen(scene, kTaskRun, kBest, false, [discount] {
        setSavedTask(kTaskReached, discount);
    });
    return result ? childOf<KRPaperTips>(result) : nullptr;
}

// The result screen with the offer card `key` and nothing else on the card.
TovaEditorBaseLayer* offerCard(eng::Scene* scene, const std::string& key) {
    // These two are chosen by the card itself from the saved task, so they take another path. The
    // other cards are forced onto a screen that is already built.
    if (key == "task" || key == "discount") return savedTaskCard(scene, key == "discount");
    KRResultUI* result = resultScreen(scene, kScore, kBest, false);
    KRPaperTips* card = result ? childOf<KRPaperTips>(result) : nullptr;
    if (!card) return nullptr;
    // Moves the last video time well into the past, so no video counts as recent when the show
    // calls below run.
    KRPaperTips::processState().lastVideoTime = TovaKit::getTime() - 100000;
    // Building the card may already have picked an offer, so each layer is hidden before the
    // wanted one is shown.
    for (const char* name : KRPaperTips::kCards)
        if (eng::Node* layer = card->getLayerByKey(name)) layer->setVisible(false);
    if (key == "video") card->showAD();
    else if (key == "share") card->showShare();
    else if (key == "rate") card->showRate();
    else if (key == "login") card->showLogin();
    else if (key == "shake") card->showShake();
    else if (key == "near") card->showNear();
    else if (key == "challenge") card->showChallenge();
    else if (key == "moreGame") card->showMoreGame();
    // Shows the layer whatever the show call decided, and then the card as a whole, so the state
    // does not depend on whether the game would make this offer now. The tip card is hidden last,
    // leaving the offer card alone.
    if (eng::Node* layer = card->getLayerByKey(key)) layer->setVisible(true);
    card->setVisible(true);
    result->hidePaperTips2();
    return card;
}

// The result screen with tip `number` on the tip card.
TovaEditorBaseLayer* tipCard(eng::Scene* scene, int number) {
    KRResultUI* result = resultScreen(scene, kScore, kBest, false);
    if (!result) return nullptr;
    // The reverse of offerCard(): the offer card is hidden and the tip card shown.
    if (KRPaperTips* card = childOf<KRPaperTips>(result)) card->setVisible(false);
    result->showPaperTips2();
    KRPaperTips2* tips = childOf<KRPaperTips2>(result);
    if (!tips) return nullptr;
    // Tips are numbered from 1. For number 2, "tip1" is hidden, "tip2" shown and each later one
    // hidden; a layer missing from the layout is skipped.
    for (int n = 1; n <= KRPaperTips2::kTipCount; ++n)
        if (eng::Node* layer = tips->getLayerByKey("tip" + std::to_string(n))) layer->setVisible(n == number);
    return tips;
}

TovaEditorBaseLayer* giftPanel(eng::Scene* scene, bool ready, bool finished) {
    KRResultUI* result = resultScreen(scene, kScore, kBest, false);
    if (!result) return nullptr;
    // Has to follow resultScreen(), which sets the gift to not ready, and come before the panel is
    // created.
    setGift(ready);
    KRGiftPanel* panel = KRGiftPanel::create(kGoldRole, finished);
    if (!panel) return nullptr;
    // The panel is given its result screen before it is added to it, so it is already linked when
    // it enters the tree.
    panel->setResultUI(result);
    return openOn(result, panel);
}

}  // namespace

// Only registers the states: each builder runs later, when its state is opened, and sets up the
// records it needs itself. The order of the calls is the order in the catalogue.
void addMenuStates(std::vector<GalleryState>& states) {
    // The game's backdrop, which the stage puts behind every state.
    states.push_back({KRGameScene::kBackgroundLayout, "backdrop", [](eng::Scene* scene) {
                          // Nothing is built for this state, so the first layout-built layer found
                          // in the scene is the backdrop already there.
                          return childOf<TovaEditorBaseLayer>(scene);
                      }});
    states.push_back({KROpenSoundTips::kLayoutName, "prompt", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          KROpenSoundTips* tips = KROpenSoundTips::create();
                          if (tips) scene->addChild(tips, KRGameScene::kMainMenuZOrder);
                          return tips;
                      }});
    states.push_back({KRMainUI::kLayoutName, "menu", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          // Set before the menu is created, as in resultScreen(), so the menu does
                          // not start from an earlier state's progress.
                          setProgress(kScore, kBest);
                          return mainMenu(scene);
                      }});
    states.push_back({KRGameUI::kLayoutName, "run", [](eng::Scene* scene) -> TovaEditorBaseLayer* { return hud(scene); }});
    states.push_back({KRGuideTips::kLayoutName, "first-run", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          // Puts the HUD behind the guide, as in a first run. Its result is not
                          // needed, since the state is about the guide.
                          hud(scene);
                          KRGuideTips* guide = KRGuideTips::create();
                          if (guide) scene->addChild(guide, KRGameScene::kGuideZOrder);
                          return guide;
                      }});
    states.push_back({KRRevive::kLayoutName, "offer", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          KRGameUI* ui = hud(scene);
                          return ui ? openOn(ui, KRRevive::create()) : nullptr;
                      }});
    // The notice is opened on the HUD with no revive offer beneath it, so the picture shows the
    // notice alone.
    states.push_back({KRNullPXForGameScene::kLayoutName, "no-credits", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          KRGameUI* ui = hud(scene);
                          return ui ? openOn(ui, KRNullPXForGameScene::create()) : nullptr;
                      }});
    states.push_back({KRResultUI::kLayoutName, "normal", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          return resultScreen(scene, kScore, kBest, false);
                      }});
    states.push_back({KRResultUI::kLayoutName, "new-best", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          // 4567 + 1000 = 5567 against a best of 4567, so the run beats the
                          // record.
                          return resultScreen(scene, kBest + 1000, kBest, false);
                      }});
    states.push_back({KRResultUI::kLayoutName, "gift-ready", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          return resultScreen(scene, kScore, kBest, true);
                      }});
    // The name serves as both the state's name and the key offerCard() picks by. The builder keeps
    // its own copy, because it runs after this loop has ended.
    for (const char* key : KRPaperTips::kCards)
        states.push_back({KRPaperTips::kLayoutName, key,
                          [key = std::string(key)](eng::Scene* scene) { return offerCard(scene, key); }});
    // The number is captured by value; a reference to the loop variable would dangle by the time
    // the builder runs.
    for (int n = 1; n <= KRPaperTips2::kTipCount; ++n)
        states.push_back({KRPaperTips2::kLayoutName, "tip" + std::to_string(n),
                          [n](eng::Scene* scene) { return tipCard(scene, n); }});
    // The two flags are ready and finished. The finished state leaves the gift not ready, so only
    // the panel's own flag sets it apart from this one.
    states.push_back({KRGiftPanel::kLayoutName, "waiting",
                      [](eng::Scene* scene) { return giftPanel(scene, false, false); }});
    states.push_back({KRGiftPanel::kLayoutName, "ready",
                      [](eng::Scene* scene) { return giftPanel(scene, true, false); }});
    states.push_back({KRGiftPanel::kLayoutName, "finished",
                      [](eng::Scene* scene) { return giftPanel(scene, false, true); }});
}
