/*
 * Offers login, registration or closing, using the layout the caller names. Both page buttons
 * share one handler that differs only in the value it dispatches.
 */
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

KRLoginInvitationDlg::KRLoginInvitationDlg(const char* layoutName) : KRBaseDlg(layoutName) {
    auto openPage = [this](long page) {
        // The returned handler copies this and page, so it stays valid after the constructor ends.
        return [this, page] {
            // Hidden at once, so the dialog isn't seen closing over the page being opened.
            setVisible(false);
            close();
            TovaGlobal::dispatchOpenPXEvent(page);
        };
    };
    onButton(kLoginBtn, openPage(kOpenLogin));
    onButton(kSigninBtn, openPage(kOpenRegister));
    onButton(kCloseBtn, [this] { close(); });
}

void KRLoginInvitationDlg::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
