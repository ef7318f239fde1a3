/*
 * Closes from either button and starts the ok action on the button and its text once the base
 * layout is built.
 */
#include "offers/KRNullPXForGameScene.h"

#include "app/KRActionPresets.h"

KRNullPXForGameScene* KRNullPXForGameScene::create() { return eng::makeAutoreleased<KRNullPXForGameScene>(); }

KRNullPXForGameScene::KRNullPXForGameScene() : KRBaseDlg(kLayoutName) {
    // The key members have their in-class values before this body runs, so they can be used here;
    // both buttons share one handler.
    for (const std::string& key : {okKey_, closeKey_}) onButton(key, [this] { close(); });
}

bool KRNullPXForGameScene::init() {
    if (!KRBaseDlg::init()) return false;
    if (eng::Sprite* ok = getBtnByKey(okKey_)) ok->runAction(getOkBtnAction(ok));
    if (eng::Sprite* text = getSpriteByKey(okContentKey_)) text->runAction(getOkBtnAction(text));
    return true;
}

void KRNullPXForGameScene::clickBtnBegan(eng::Node* button) {
    if (button == getBtnByKey(okKey_)) return;  // the pulsing ok button has no press animation
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
