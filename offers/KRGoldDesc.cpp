/*
 * Builds the gold explanation from its layout, wires its close button and plays the press action
 * on touched buttons.
 */
#include "offers/KRGoldDesc.h"

#include "app/KRActionPresets.h"

KRGoldDesc* KRGoldDesc::create() { return eng::makeAutoreleased<KRGoldDesc>(); }

KRGoldDesc::KRGoldDesc() : KRBaseDlg(kLayoutName) { onButton("closeBtn", [this] { close(); }); }

void KRGoldDesc::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
