/*
 * Builds the notice from its layout, sets the ok button and its text moving, and closes it from
 * either button.
 */
#include "offers/KRNullGold.h"

#include "app/KRActionPresets.h"

namespace {

const char* const kOkBtn = "OKBtn";
const char* const kOkContent = "okContent";
const char* const kCloseBtn = "closeBtn";

}  // namespace

KRNullGold* KRNullGold::create() { return eng::makeAutoreleased<KRNullGold>(); }

KRNullGold::KRNullGold() : KRBaseDlg(kLayoutName) {
    for (const char* key : {kOkBtn, kCloseBtn}) onButton(key, [this] { close(); });
}

bool KRNullGold::init() {
    if (!KRBaseDlg::init()) return false;
    // The button and its text are separate sprites, so each gets its own action; one that the
    // layout lacks is skipped.
    if (eng::Sprite* ok = getBtnByKey(kOkBtn)) ok->runAction(getOkBtnAction(ok));
    if (eng::Sprite* text = getSpriteByKey(kOkContent)) text->runAction(getOkBtnAction(text));
    return true;
}

void KRNullGold::clickBtnBegan(eng::Node* button) {
    if (!button || button->getName() == kOkBtn) return;  // the pulsing ok button has no press
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
