/*
 * The dialog keeps no switch state of its own: sound is held by KRSoundHelper and notices by
 * TovaGlobal. A tap changes the state there, and flush() then reads both back and sets the
 * pictures, so the dialog shows what is really in force. Rating and the credits page close the
 * dialog, while the switches leave it open.
 */
#include "offers/KRSetting.h"

#include "app/KRActionPresets.h"
#include "app/TovaGlobal.h"
#include "offers/KRDeveloper.h"
#include "platform/KRIosAndroid.h"
#include "roles/KRSoundHelper.h"
#include "roles/TovaSound.h"

namespace {

const char* const kCloseBtn = "closeBtn";
const char* const kSoundBtn = "soundBtn";
const char* const kEvaluateBtn = "evaluateBtn";
const char* const kNoticeBtn = "noticeBtn";
const char* const kDeveloperBtn = "developerBtn";

}  // namespace

KRSetting* KRSetting::create() { return eng::makeAutoreleased<KRSetting>(); }

KRSetting::KRSetting() : KRBaseDlg(kLayoutName) {
    onButton(kCloseBtn, [this] { clickCloseBtn(); });
    onButton(kSoundBtn, [this] { clickSoundBtn(); });
    onButton(kEvaluateBtn, [this] { clickEvaluateBtn(); });
    onButton(kNoticeBtn, [this] { clickNoticeBtn(); });
    onButton(kDeveloperBtn, [this] { clickDeveloperBtn(); });
}

bool KRSetting::init() {
    if (!KRBaseDlg::init()) return false;
    flush();
    return true;
}

// A switch missing from the layout is skipped, and the other is still updated.
void KRSetting::flush() {
    if (eng::Sprite* sound = getBtnByKey(kSoundBtn))
        sound->setSpriteFrame(KRSoundHelper::GetInstance()->getMusicOn() ? kOnFrame : kOffFrame);
    if (eng::Sprite* notice = getBtnByKey(kNoticeBtn))
        notice->setSpriteFrame(TovaGlobal::hasOpenNotice() ? kOnFrame : kOffFrame);
}

void KRSetting::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRSetting::clickCloseBtn() { close(); }

void KRSetting::clickSoundBtn() {
    // Decided by the current sound state, not by the picture shown.
    if (KRSoundHelper::GetInstance()->getMusicOn()) TovaSound::turnSoundOff();
    else TovaSound::turnSoundOn();
    flush();
}

void KRSetting::clickNoticeBtn() {
    TovaGlobal::setOpenNotice(!TovaGlobal::hasOpenNotice());
    flush();
}

void KRSetting::clickEvaluateBtn() {
    KRIosAndroid::GetInstance()->EvaluationGame();
    close();
}

void KRSetting::clickDeveloperBtn() {
    // The page is added to this dialog's parent, so it outlives the dialog, and it is added before
    // close(), while the parent can still be reached. Without a parent the tap only closes.
    if (getParent())
        if (KRDeveloper* developer = KRDeveloper::create()) getParent()->addChild(developer, kDialogZOrder);
    close();
}
