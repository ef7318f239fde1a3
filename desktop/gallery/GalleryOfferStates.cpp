// The role selection and the shop, the settings, the prompts and login invitations, the notices
// of missing gold or credits, and the platform's advertisement panels.
#include "ads/KRAD1.h"
#include "ads/KRAD2.h"
#include "scene/KRGameScene.h"
#include "app/TovaGlobal.h"
#include "desktop/gallery/GalleryCatalogue.h"
#include "desktop/gallery/GallerySamples.h"
#include "engine/nodes/Scene.h"
#include "offers/KRBuyDlg.h"
#include "offers/KRDeveloper.h"
#include "offers/KRGoldDesc.h"
#include "offers/KRNullGold.h"
#include "offers/KRNullPX.h"
#include "offers/KRPaperTips.h"
#include "offers/KRPXLoginOrSignin.h"
#include "offers/KRPXLoginOrSignin2.h"
#include "offers/KRPXLoginOrSignin3.h"
#include "offers/KRPromptDlg.h"
#include "offers/KRRoleListDialogs.h"
#include "offers/KRSetting.h"
#include "roles/KRSelectRole.h"
#include "roles/KRSelectRolePanel.h"
#include "roles/TovaRole.h"
#include "screens/KRMainUI.h"
#include "screens/KRResultUI.h"

namespace {

using namespace gallerysamples;

using Build = std::function<TovaEditorBaseLayer*(eng::Scene*)>;

// The role cells shown: the list scrolled to its sixth row.
constexpr int kCellsFirstRow = 5;
constexpr int kChosenCell = 9;
constexpr int kLockedCells[] = {7, 8, 10, 17, 18, 21, 22};

KRMainUI* menu(eng::Scene* scene) {
    setProgress(4321, 4567);
    KRMainUI* screen = KRMainUI::create();
    if (screen) scene->addChild(screen, KRGameScene::kMainMenuZOrder);
    return screen;
}

KRResultUI* result(eng::Scene* scene) {
    setProgress(4321, 4567);
    setGift(false);
    // The card under the dialog as on the first result screen of a process.
    KRPaperTips::resetProcessState();
    clearSavedTask();
    KRResultUI* screen = KRResultUI::create();
    if (screen) scene->addChild(screen, KRGameScene::kResultZOrder);
    return screen;
}

KRSelectRolePanel* rolePanel(eng::Scene* scene) {
    KRMainUI* screen = menu(scene);
    if (!screen) return nullptr;
    return static_cast<KRSelectRolePanel*>(openOn(screen, KRSelectRolePanel::create(KRRoleListDialogs::make())));
}

// A dialog the game opens on the main menu.
Build onMenu(TovaEditorBaseLayer* (*make)()) {
    return [make](eng::Scene* scene) -> TovaEditorBaseLayer* {
        KRMainUI* screen = menu(scene);
        return screen ? openOn(screen, make()) : nullptr;
    };
}

// A dialog the game opens on the result screen.
Build onResult(TovaEditorBaseLayer* (*make)()) {
    return [make](eng::Scene* scene) -> TovaEditorBaseLayer* {
        KRResultUI* screen = result(scene);
        return screen ? openOn(screen, make()) : nullptr;
    };
}

// A dialog the role selection opens.
Build onRoles(const std::function<TovaEditorBaseLayer*()>& make) {
    return [make](eng::Scene* scene) -> TovaEditorBaseLayer* {
        KRSelectRolePanel* panel = rolePanel(scene);
        return panel ? openOn(panel, make()) : nullptr;
    };
}

// The sixth and seventh rows of the list as a player meets them who has bought role 9 and chosen
// it: the shake and challenge roles (7, 8) locked, the gold roles 10 and 17 and the credit roles
// 18, 21 and 22 priced.
TovaEditorBaseLayer* roleCells(eng::Scene* scene) {
    // After the menu, which grants the login role to a signed-in player and makes it current.
    KRMainUI* screen = menu(scene);
    if (!screen) return nullptr;
    for (int id : kLockedCells)
        if (RoleInfo* role = TovaRole::getRoleInfo(id)) role->owned = false;
    if (RoleInfo* role = TovaRole::getRoleInfo(kChosenCell)) role->owned = true;
    TovaRole::saveCurIndex(kChosenCell);
    auto* panel =
        static_cast<KRSelectRolePanel*>(openOn(screen, KRSelectRolePanel::create(KRRoleListDialogs::make())));
    if (!panel || !panel->getContent()) return nullptr;
    eng::Node* content = panel->getContent();
    content->setPositionY(content->getPositionY() + kCellsFirstRow * KRSelectRolePanel::kRowStep);
    return panel;
}

TovaEditorBaseLayer* buyDialog(int roleId) {
    const RoleInfo* role = TovaRole::getRoleInfo(roleId);
    return role ? KRBuyDlg::create(*role) : nullptr;
}

// A gold role whose price is far above the gold held (kShortGold while the dialog is built; the
// sample gold again afterwards, for the states that follow).
TovaEditorBaseLayer* shortBuyDialog() {
    const RoleInfo* role = TovaRole::getRoleInfo(kGoldRole);
    if (!role) return nullptr;
    const int held = TovaGlobal::getGold();
    TovaGlobal::addGold(kShortGold - held);
    KRBuyDlg* dialog = KRBuyDlg::create(*role);
    TovaGlobal::addGold(held - kShortGold);
    return dialog;
}

}  // namespace

void addOfferStates(std::vector<GalleryState>& states) {
    states.push_back({KRSelectRolePanel::kLayoutName, "roles",
                      [](eng::Scene* scene) -> TovaEditorBaseLayer* { return rolePanel(scene); }});
    states.push_back({KRSelectRole::kLayoutName, "cells", roleCells});
    states.push_back({KRBuyDlg::kLayoutName, "gold", onRoles([] { return buyDialog(kGoldRole); })});
    states.push_back({KRBuyDlg::kLayoutName, "credits", onRoles([] { return buyDialog(kCreditRole); })});
    states.push_back({KRBuyDlg::kLayoutName, "gold-short", onRoles(shortBuyDialog)});
    const std::pair<const char*, KRPromptDlg::TipsType> prompts[] = {
        {"guest-cannot-challenge", KRPromptDlg::kGuestCannotChallenge},
        {"login-to-challenge", KRPromptDlg::kLoginToChallenge},
        {"inter-challenge", KRPromptDlg::kInterChallenge},
        {"login-to-get", KRPromptDlg::kLoginToGet},
        {"shake", KRPromptDlg::kShake},
        {"challenge", KRPromptDlg::kChallenge},
        {"bonus", KRPromptDlg::kBonus},
    };
    for (const auto& [name, type] : prompts)
        states.push_back({KRPromptDlg::kLayoutName, name, onRoles([type = type] { return KRPromptDlg::create(type); })});
    states.push_back({KRNullGold::kLayoutName, "notice", onRoles([] { return KRNullGold::create(); })});
    states.push_back({KRNullPX::kLayoutName, "notice", onRoles([] { return KRNullPX::create(); })});
    const std::pair<const char*, int> logins[] = {{"to-use", PXLoginToUse},
                                                  {"to-challenge", PXLoginToChallenge},
                                                  {"to-revive", PXLoginToRevive}};
    for (const auto& [name, type] : logins)
        states.push_back({KRPXLoginOrSignin::kLayoutName, name,
                          onRoles([type = type] { return KRPXLoginOrSignin::create(type); })});
    states.push_back({KRPXLoginOrSignin2::kLayoutName, "invitation",
                      onResult([]() -> TovaEditorBaseLayer* { return KRPXLoginOrSignin2::create(); })});
    states.push_back({KRPXLoginOrSignin3::kLayoutName, "invitation",
                      onResult([]() -> TovaEditorBaseLayer* { return KRPXLoginOrSignin3::create(); })});
    states.push_back({KRGoldDesc::kLayoutName, "about-gold",
                      onMenu([]() -> TovaEditorBaseLayer* { return KRGoldDesc::create(); })});
    states.push_back({KRSetting::kLayoutName, "settings",
                      onMenu([]() -> TovaEditorBaseLayer* { return KRSetting::create(); })});
    states.push_back({KRDeveloper::kLayoutName, "credits",
                      onMenu([]() -> TovaEditorBaseLayer* { return KRDeveloper::create(); })});
    states.push_back({KRAD1::kLayoutName, "games",
                      onResult([]() -> TovaEditorBaseLayer* { return KRAD1::create(ads()); })});
    states.push_back({KRAD2::kLayoutName, "picture",
                      onResult([]() -> TovaEditorBaseLayer* { return KRAD2::create(ads()); })});
}
