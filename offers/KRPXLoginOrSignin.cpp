/*
 * Stores the reason for the login, picks the picture for it and turns the two platform buttons
 * into open-page events.
 */
#include "offers/KRPXLoginOrSignin.h"

#include "app/KRActionPresets.h"
#include "app/TovaGlobal.h"

KRPXLoginOrSignin* KRPXLoginOrSignin::create(int type) { return eng::makeAutoreleased<KRPXLoginOrSignin>(type); }

KRPXLoginOrSignin::KRPXLoginOrSignin() : KRBaseDlg(kLayoutName) {
    onButton(loginKey_, [this] {
        // The dialog hides and closes before the event goes out, so it does not lie over the page
        // that opens.
        setVisible(false);
        close();
        TovaGlobal::dispatchOpenPXEvent(1);  // the platform's login page
    });
    onButton(signinKey_, [this] {
        setVisible(false);
        close();
        TovaGlobal::dispatchOpenPXEvent(2);  // the platform's registration page
    });
    onButton(closeKey_, [this] { close(); });
}

bool KRPXLoginOrSignin::init(int type) {
    // Stored first because flush reads it to choose the picture.
    type_ = type;
    if (!KRBaseDlg::init()) return false;
    flush();
    return true;
}

void KRPXLoginOrSignin::flush() {
    const char* picture = nullptr;
    // Type 0 or 2 gives LoginToUse.png and type 1 LoginToChallenge.png; another value leaves the
    // layout's own picture.
    if (type_ == PXLoginToUse || type_ == PXLoginToRevive) picture = "LoginToUse.png";
    else if (type_ == PXLoginToChallenge) picture = "LoginToChallenge.png";
    eng::Sprite* content = getSpriteByKey(contentKey_);
    if (content && picture) content->setSpriteFrame(picture);
}

void KRPXLoginOrSignin::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
