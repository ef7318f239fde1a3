/*
 * Shows a notice whose ok button asks the platform for its page of recommended games and then
 * closes, while the close button only closes. A caller that needs the other picture switches it
 * after create.
 */
#include "offers/KRNullPX.h"

#include "app/KRActionPresets.h"
#include "platform/KRIosAndroid.h"

namespace {

const char* const kOkBtn = "okBtn";
const char* const kOkContent = "okContent";
const char* const kCloseBtn = "closeBtn";
const char* const kContent = "content";

}  // namespace

KRNullPX* KRNullPX::create() { return eng::makeAutoreleased<KRNullPX>(); }

KRNullPX::KRNullPX() : KRBaseDlg(kLayoutName) {
    onButton(kCloseBtn, [this] { close(); });
    onButton(kOkBtn, [this] {
        KRIosAndroid::GetInstance()->PXShowRecommendGame();
        // The platform is asked first; the notice then leaves the view and closes.
        setVisible(false);
        close();
    });
}

bool KRNullPX::init() {
    if (!KRBaseDlg::init()) return false;
    if (eng::Sprite* ok = getBtnByKey(kOkBtn)) ok->runAction(getOkBtnAction(ok));
    if (eng::Sprite* text = getSpriteByKey(kOkContent)) text->runAction(getOkBtnAction(text));
    return true;
}

void KRNullPX::refreshContentFromChallengeAndBuy() {
    // Replaces the layout's own picture, which otherwise stays as init leaves it.
    if (eng::Sprite* content = getSpriteByKey(kContent)) content->setSpriteFrame(kNotEnoughFrame);
}

void KRNullPX::clickBtnBegan(eng::Node* button) {
    if (!button || button->getName() == kOkBtn) return;  // the pulsing ok button has no press
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
