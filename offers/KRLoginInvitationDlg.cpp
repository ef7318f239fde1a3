#include "offers/KRLoginInvitationDlg.h"

#include "app/KRActionPresets.h"
#include "app/TovaGlobal.h"

namespace {

const char* const kLoginBtn = "loginBtn";
const char* const kSigninBtn = "signinBtn";
const char* const kCloseBtn = "closeBtn";

// What "s_openPXEvent" carries to open the platform's login and registration pages.
constexpr long kOpenLogin = 1;
constexpr long kOpenRegister = 2;

}  // namespace

void KRLoginInvitationDlg::clickBtnBegan(eng::Node* button) {
    if (closing) return;
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRLoginInvitationDlg::clickBtnEnd(eng::Node* button) {
    if (closing || !button) return;
    const std::string& name = button->getName();
    if (name == kLoginBtn || name == kSigninBtn) {
        setVisible(false);
        close();
        TovaGlobal::dispatchOpenPXEvent(name == kLoginBtn ? kOpenLogin : kOpenRegister);
    } else if (name == kCloseBtn) {
        close();
    }
}

void KRLoginInvitationDlg::close() {
    if (closing) return;
    closing = true;
    KRBaseDlg::close();
}
