#include "offers/KRGoldDesc.h"

#include "app/KRActionPresets.h"

KRGoldDesc* KRGoldDesc::create() { return eng::makeAutoreleased<KRGoldDesc>(); }

KRGoldDesc::KRGoldDesc() : KRBaseDlg(kLayoutName) {}

void KRGoldDesc::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRGoldDesc::clickBtnEnd(eng::Node* button) {
    if (button && button->getName() == "closeBtn") close();
}
