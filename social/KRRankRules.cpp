/*
 * Shows what the player's rank pays and what a better one would. flush writes the rank and sends
 * one request for its award and, unless the rank is 1, a second for the better award. Each answer
 * fills its own labels, so their order does not matter. The target area is hidden when there is
 * nothing better to show.
 */
#include "social/KRRankRules.h"

#include "app/KRActionPresets.h"
#include "app/KRGameHelper.h"
#include "platform/KRIosAndroid.h"
#include "social/KRRankText.h"

namespace {

void setNumber(eng::Label* label, int value) {
    if (label) label->setString(std::to_string(value));
}

// The label's own layout text, with its placeholder filled.
void fillLabel(eng::Label* label, const std::string& value) {
    // The label is both source and target: the filled text replaces the format it was read from.
    if (label) label->setString(fillTextPlaceholder(label->getString(), value));
}

}  // namespace

std::string KRRankRules::getRankRulesXml() {
    return KRGameHelper::isChineseLanguage() ? "RankRules_CN.xml" : "RankRules_EN.xml";
}

KRRankRules* KRRankRules::create(int rank) {
    return eng::initAutoreleased(new KRRankRules(rank));
}

KRRankRules::KRRankRules(int playerRank) : KRBaseDlg(getRankRulesXml()), rank(playerRank) {
    onButton(kCloseBtn, [this] { close(); });
}

bool KRRankRules::init() {
    if (!KRBaseDlg::init()) return false;
    flush();
    return true;
}

void KRRankRules::flush() {
    setNumber(getLabelByKey(kCurRank), rank);
    // The payout lines are formats waiting for the answer's times: unfilled, they are not shown.
    for (const char* key : {kDayDesc, kWeek1Desc, kWeek2Desc})
        if (eng::Label* line = getLabelByKey(key)) line->setVisible(false);

    eng::RefPtr<KRRankRules> self(this);  // alive until the answer
    KRIosAndroid::GetInstance()->PXAsyncGetRankingAward(rank, [self](bool ok, const RankingAwardInfo& info) {
        // On failure nothing is filled, and the payout lines stay hidden as flush left them, so no
        // raw format reaches the player.
        if (ok) self->showRankingAward(info);
    });

    // Nothing ranks above 1, so the second request is skipped and the target area hidden. The
    // kFirst sprite is left alone in this case and hidden for other ranks.
    if (rank == 1) {
        hideTargetLayer();
        return;
    }
    if (eng::Sprite* first = getSpriteByKey(kFirst)) first->setVisible(false);
    KRIosAndroid::GetInstance()->PXAsyncGetRankingBetterAward(
        rank, [self](bool ok, bool better, const RankingBetterAwardInfo& info) { self->showBetterAward(ok, better, info); });
}

void KRRankRules::showRankingAward(const RankingAwardInfo& info) {
    setNumber(getLabelByKey(kCurDay), info.daily1100);
    setNumber(getLabelByKey(kCurWeek), info.weekly1100);
    fillLabel(getLabelByKey(kDayDesc), getDayDesc(info.hour, info.minute));
    // One weekday serves both weekly lines, each of which has its own format.
    const std::string weekday = getWeekDesc(info.week);
    fillLabel(getLabelByKey(kWeek1Desc), weekday);
    fillLabel(getLabelByKey(kWeek2Desc), weekday);
    // The lines appear only after all three have been filled.
    for (const char* key : {kDayDesc, kWeek1Desc, kWeek2Desc})
        if (eng::Label* line = getLabelByKey(key)) line->setVisible(true);
}

void KRRankRules::showBetterAward(bool ok, bool better, const RankingBetterAwardInfo& info) {
    // A failed request and a rank with nothing better end the same way, with the target area
    // hidden instead of showing unfilled numbers.
    if (!ok || !better) {
        hideTargetLayer();
        return;
    }
    setNumber(getLabelByKey(kTargetRank), info.dailyRanking);
    setNumber(getLabelByKey(kTargetDay), info.daily1100);
    setNumber(getLabelByKey(kTargetWeek), info.weekly1100);
}

void KRRankRules::hideTargetLayer() {
    // Hides the layer as a whole, so the labels inside it need no handling of their own.
    if (eng::Node* target = getLayerByKey(kTargetLayer)) target->setVisible(false);
}

void KRRankRules::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
