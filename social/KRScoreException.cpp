/*
 * Shows a notice whose two buttons do nothing but close it. init() builds the dialog and flush()
 * then replaces the two text lines for a zero score. The report to the opener sits in willClose(),
 * not in the buttons, so it does not depend on how the dialog was closed.
 */
#include "social/KRScoreException.h"

#include "app/KRActionPresets.h"
#include "ui/TovaLanguage.h"

KRScoreException* KRScoreException::create(ScoreExceptionType type) {
    return eng::initAutoreleased(new KRScoreException(type));
}

KRScoreException::KRScoreException(ScoreExceptionType exceptionType)
    : KRBaseDlg(kLayoutName), type(exceptionType) {
    // No message is sent here: willClose() sends it, and a second one would tell the opener twice.
    for (const char* key : {kOkBtn, kCloseBtn}) onButton(key, [this] { close(); });
}

bool KRScoreException::init() {
    if (!KRBaseDlg::init()) return false;
    flush();
    return true;
}

void KRScoreException::flush() {
    if (type != kScoreZero) return;
    TovaLanguage* texts = TovaLanguage::getInstance();
    if (eng::Label* line = getLabelByKey(kContent1)) line->setString(texts->getStrByKey(kScoreZeroText1));
    if (eng::Label* line = getLabelByKey(kContent2)) line->setString(texts->getStrByKey(kScoreZeroText2));
}

void KRScoreException::willClose() { sendMsgToParent(0); }

void KRScoreException::clickBtnBegan(eng::Node* button) {
    if (!button) return;
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
