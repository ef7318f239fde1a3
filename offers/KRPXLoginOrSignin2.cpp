#include "offers/KRPXLoginOrSignin2.h"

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

KRPXLoginOrSignin2* KRPXLoginOrSignin2::create() { return eng::makeAutoreleased<KRPXLoginOrSignin2>(); }

KRPXLoginOrSignin2::KRPXLoginOrSignin2() : KRBaseDlg(kLayoutName) {}

void KRPXLoginOrSignin2::clickBtnBegan(eng::Node* button) {
    if (closing) return;
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRPXLoginOrSignin2::clickBtnEnd(eng::Node* button) {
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

void KRPXLoginOrSignin2::close() {
    if (closing) return;
    closing = true;
    KRBaseDlg::close();
}
