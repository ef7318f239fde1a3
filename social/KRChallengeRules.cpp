/*
 * Chooses the layout by language while the dialog is being constructed and leaves the rest to
 * KRBaseDlg.
 */
#include "social/KRChallengeRules.h"

#include "app/KRActionPresets.h"
#include "app/KRGameHelper.h"

// Static because its result feeds the base constructor; languages other than Chinese get the
// English rules.
std::string KRChallengeRules::getRulesXml() {
    return KRGameHelper::isChineseLanguage() ? "ChallengeRules_CN.xml" : "ChallengeRules_EN.xml";
}

KRChallengeRules* KRChallengeRules::create() {
    return eng::initAutoreleased(new KRChallengeRules());
}

KRChallengeRules::KRChallengeRules() : KRBaseDlg(getRulesXml()) { onButton(kCloseBtn, [this] { close(); }); }

void KRChallengeRules::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
