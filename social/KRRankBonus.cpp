/*
 * Chooses one of four layouts by reward period and language, fills in rank and credits, and starts
 * the pulse. The ok button merely closes the dialog; the report to the opener comes from
 * willClose.
 */
#include "social/KRRankBonus.h"

#include <string>

#include "app/KRActionPresets.h"
#include "app/KRGameHelper.h"

namespace {

void setNumber(eng::Label* label, int value) {
    if (label) label->setString(std::to_string(value));
}

}  // namespace

std::string KRRankBonus::getRankBonusXml(bool weekly) {
    const bool chinese = KRGameHelper::isChineseLanguage();
    if (weekly) return chinese ? "RankWeekBonus_CN.xml" : "RankWeekBonus_EN.xml";
    return chinese ? "RankDayBonus_CN.xml" : "RankDayBonus_EN.xml";
}

KRRankBonus* KRRankBonus::create(bool weekly, const RankAwardInfo& info) {
    return eng::initAutoreleased(new KRRankBonus(weekly, info));
}

// The base class needs the layout name before any member of this class exists, so it comes from a
// static function fed by the parameter, not by the weekly field.
KRRankBonus::KRRankBonus(bool isWeekly, const RankAwardInfo& info)
    : KRBaseDlg(getRankBonusXml(isWeekly)), weekly(isWeekly), awardInfo(info) {
    onButton(kOkBtn, [this] { close(); });
}

bool KRRankBonus::init() {
    if (!KRBaseDlg::init()) return false;
    flush();
    return true;
}

void KRRankBonus::flush() {
    setNumber(getLabelByKey(kRankKey), awardInfo.rank);
    setNumber(getLabelByKey(kCreditKey), awardInfo.credit);
    // Button and caption are separate nodes, so each needs an action of its own to pulse.
    if (eng::Sprite* ok = getBtnByKey(kOkBtn)) ok->runAction(getOkBtnAction(ok));
    if (eng::Sprite* text = getSpriteByKey(kOkContent)) text->runAction(getOkBtnAction(text));
}

void KRRankBonus::willClose() { sendMsgToParent(0); }

void KRRankBonus::clickBtnBegan(eng::Node* button) {
    if (!button || button->getName() == kOkBtn) return;  // the pulsing ok button has no press
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
