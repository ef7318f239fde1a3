/*
 * Fills the role list's set of dialog functions, so that the list can open and recognise these
 * dialogs through their base class alone.
 */
#include "offers/KRRoleListDialogs.h"

#include "offers/KRBuyDlg.h"
#include "offers/KRPromptDlg.h"

KRSelectRolePanel::Dialogs KRRoleListDialogs::make() {
    KRSelectRolePanel::Dialogs dialogs;
    dialogs.buy = [](const RoleInfo& role) -> TovaEditorBaseLayer* { return KRBuyDlg::create(role); };
    // A null result means that the target has no prompt.
    dialogs.prompt = [](RoleTarget target) -> TovaEditorBaseLayer* {
        switch (target) {
            case RoleTarget::Login: return KRPromptDlg::create(KRPromptDlg::kLoginToGet);
            case RoleTarget::Shake: return KRPromptDlg::create(KRPromptDlg::kShake);
            case RoleTarget::Challenge: return KRPromptDlg::create(KRPromptDlg::kChallenge);
            default: return nullptr;  // the other kinds are bought or owned
        }
    };
    // Tells by the object's real type; a null child gives false.
    dialogs.isBuy = [](const TovaEditorBaseLayer* child) { return dynamic_cast<const KRBuyDlg*>(child) != nullptr; };
    return dialogs;
}
