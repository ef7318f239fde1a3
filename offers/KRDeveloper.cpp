/*
 * Builds the credits page from its layout, wires its close button and plays the press action on
 * touched buttons.
 */
#include "offers/KRDeveloper.h"

#include "app/KRActionPresets.h"

KRDeveloper* KRDeveloper::create() { return eng::makeAutoreleased<KRDeveloper>(); }

KRDeveloper::KRDeveloper() : KRBaseDlg(kLayoutName) { onButton("closeBtn", [this] { close(); }); }

void KRDeveloper::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
