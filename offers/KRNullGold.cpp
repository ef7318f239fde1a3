#include "offers/KRNullGold.h"

#include "app/KRActionPresets.h"

namespace {

const char* const kOkBtn = "OKBtn";
const char* const kOkContent = "okContent";
const char* const kCloseBtn = "closeBtn";

}  // namespace

KRNullGold* KRNullGold::create() { return eng::makeAutoreleased<KRNullGold>(); }

KRNullGold::KRNullGold() : KRBaseDlg(kLayoutName) {}

bool KRNullGold::init() {
    if (!KRBaseDlg::init()) return false;
    if (eng::Sprite* ok = getBtnByKey(kOkBtn)) ok->runAction(getOkBtnAction(ok));
    if (eng::Sprite* text = getSpriteByKey(kOkContent)) text->runAction(getOkBtnAction(text));
    return true;
}

void KRNullGold::clickBtnBegan(eng::Node* button) {
    if (closing || !button || button->getName() == kOkBtn) return;  // the pulsing ok button has no press
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRNullGold::clickBtnEnd(eng::Node* button) {
    if (closing || !button) return;
    if (button->getName() == kOkBtn || button->getName() == kCloseBtn) close();
}

void KRNullGold::close() {
    if (closing) return;
    closing = true;
    KRBaseDlg::close();
}
