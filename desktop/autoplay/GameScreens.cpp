/*
 * Takes a snapshot of which screens are up and answers from it which button a player would press
 * next. The scene's and HUD's direct children are sorted by z-order and cast into a GameScreens,
 * whose pointers are borrowed and can go stale once the game moves on, so AutoPlayer gathers a new
 * one before each frame. The button functions then try the screens from front to back and give
 * null while the front one is not ready. centreOf() turns the chosen button into a touch point.
 */
#include "desktop/autoplay/GameScreens.h"

#include "scene/KRGameScene.h"
#include "engine/director/Director.h"
#include "gameplay/KRGameLayer.h"
#include "gameplay/KRGameUI.h"
#include "gameplay/KRGuideTips.h"
#include "gameplay/KRPlayer.h"
#include "offers/KRNullPXForGameScene.h"
#include "offers/KRPXLoginOrSignin.h"
#include "offers/KRRevive.h"
#include "screens/KRMainUI.h"
#include "screens/KROpenSoundTips.h"
#include "screens/KRResultUI.h"

namespace desktop {

namespace {

constexpr const char* kStartButton = "startBtn";
constexpr const char* kPlayAgainButton = "restartBtn";
constexpr const char* kGuideButton = "ok";
constexpr const char* kCloseButton = "closeBtn";
constexpr const char* kLoginButton = "loginBtn";
constexpr const char* kCreditButton = "pxBtn4";

// The front-most layout-built child of `parent` at `minZ` or above.
TovaEditorBaseLayer* frontLayerFrom(eng::Node& parent, int minZ) {
    const auto& children = parent.getChildren();
    // Children are in z-order, so walking from the back meets the front-most first and may stop at
    // the first one below minZ. Children that are not layout-built are passed over.
    for (auto it = children.rbegin(); it != children.rend() && (*it)->getLocalZOrder() >= minZ; ++it)
        if (auto* layer = dynamic_cast<TovaEditorBaseLayer*>(*it)) return layer;
    return nullptr;
}

// A missing screen, an unknown key, a hidden button and a moving one all give null, so callers
// need no checks of their own.
eng::Node* readyButton(const TovaEditorBaseLayer* screen, const char* key) {
    eng::Node* button = screen ? screen->getBtnByKey(key) : nullptr;
    return button && button->isVisible() && isStill(*button) ? button : nullptr;
}

}  // namespace

GameScreens GameScreens::ofRunningScene() {
    auto* scene = dynamic_cast<KRGameScene*>(eng::Director::instance().getRunningScene());
    return scene ? of(*scene) : GameScreens();
}

// Where several children match, the first found is kept, which is the rearmost.
GameScreens GameScreens::of(KRGameScene& scene) {
    GameScreens s;
    s.mainMenu = dynamic_cast<KRMainUI*>(scene.getMainMenu());
    s.run = scene.getGameLayer();
    s.hud = scene.getGameUI();
    // The children are kept in z-order; each screen has its own.
    for (eng::Node* child : scene.getChildren()) {
        switch (child->getLocalZOrder()) {
            case KRGameScene::kBackgroundZOrder:
                if (!s.soundPrompt) s.soundPrompt = dynamic_cast<KROpenSoundTips*>(child);
                break;
            case KRGameScene::kResultZOrder:
                if (!s.result) s.result = dynamic_cast<KRResultUI*>(child);
                break;
            case KRGameScene::kGuideZOrder:
                if (!s.guide) s.guide = dynamic_cast<KRGuideTips*>(child);
                break;
            default: break;
        }
    }
    // The offer's sign-in dialog and no-credit notice are looked for beside the offer, as children
    // of the HUD, not inside it.
    if (s.hud) {
        for (eng::Node* child : s.hud->getChildren()) {
            const int z = child->getLocalZOrder();
            if (z == KRGameUI::kReviveZOrder && !s.revive) s.revive = dynamic_cast<KRRevive*>(child);
            if (z == KRRevive::kNullPXZOrder && !s.reviveNoCredit) s.reviveNoCredit = dynamic_cast<KRNullPXForGameScene*>(child);
            if (z == KRRevive::kLoginZOrder && !s.reviveLogin) s.reviveLogin = dynamic_cast<KRPXLoginOrSignin*>(child);
        }
    }
    if (s.result) s.resultDialog = frontLayerFrom(*s.result, KRResultUI::kDialogZOrder);
    return s;
}

// The order of the tests is the order of precedence. A front screen that is not ready returns null
// at once; falling through would press a button covered by it.
eng::Node* mainButton(const GameScreens& s) {
    if (s.soundPrompt) return s.soundPrompt->getCanClick() ? s.soundPrompt : nullptr;
    if (s.guide) return readyButton(s.guide, kGuideButton);
    if (s.mainMenu) return s.mainMenu->isLeaving() ? nullptr : readyButton(s.mainMenu, kStartButton);
    if (s.result) {
        if (s.resultDialog) return readyButton(s.resultDialog, kCloseButton);
        return readyButton(s.result, kPlayAgainButton);
    }
    return nullptr;
}

// A dialog over the offer hides the credit button even while its own button is still moving in.
eng::Node* creditReviveButton(const GameScreens& s) {
    if (!s.revive) return nullptr;
    if (s.reviveLogin) return readyButton(s.reviveLogin, kLoginButton);
    if (s.reviveNoCredit) return readyButton(s.reviveNoCredit, kCloseButton);
    return readyButton(s.revive, kCreditButton);
}

bool showsMoment(const GameScreens& s, const std::string& moment) {
    if (moment == "menu") {
        // The run's character behind the menu drops onto its stone first.
        const KRPlayer* player = s.run ? s.run->getPlayer() : nullptr;
        // With no run behind the menu there is nothing to wait for, but a run without a player
        // does not count as standing.
        return s.mainMenu && mainButton(s) && (!s.run || (player && player->isReady()));
    }
    if (moment == "run") return s.run && s.hud && !s.guide && !s.mainMenu;
    if (moment == "result") return s.result && !s.resultDialog && mainButton(s);
    return false;
}

eng::Vec2 centreOf(const eng::Node& node) {
    // A layout-built layer pressed as a whole (the tap-to-continue prompt) takes taps inside its
    // design rectangle, which on a very wide screen ends short of the middle of the layer.
    if (const auto* layer = dynamic_cast<const TovaEditorBaseLayer*>(&node)) {
        const EditorDesc& desc = layer->getDesc();
        // For example, a 640-point design in a layer 1400 points wide is pressed at x = 320; the
        // layer's middle, 700, lies outside the design. A description without a size falls through
        // to the content size.
        if (desc.width > 0.f && desc.height > 0.f)
            return node.convertToWorldSpace(eng::Vec2(desc.width / 2, desc.height / 2));
    }
    const eng::Size size = node.getContentSize();
    return node.convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

bool isStill(const eng::Node& node) {
    // The parents count because a button that is itself at rest still moves with a panel sliding
    // in.
    for (const eng::Node* n = &node; n; n = n->getParent())
        if (n->getNumberOfRunningActions() > 0) return false;
    return true;
}

}  // namespace desktop
