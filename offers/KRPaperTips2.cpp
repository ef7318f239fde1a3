/*
 * Shows one random tip from a list that depends on the player's stage, and turns a tap into a call
 * on the screen. init draws the tip and then hides the pictures of the other language. The visible
 * layer is itself the record of the current tip: shownTip searches for it, and clickInPanel acts
 * on its key.
 */
#include "offers/KRPaperTips2.h"

#include <cstdlib>
#include <vector>

#include "app/KRGameHelper.h"
#include "app/TovaGlobal.h"
#include "offers/KRCardScreen.h"

namespace {

std::string tipKey(int number) { return "tip" + std::to_string(number); }

// lrand48() x 2^-31 x count, cut to an integer (never count itself).
int drawIndex(int count) {
    // With count 4, a draw of 0.99 gives int(3.96) = 3.
    const int index = int(double(lrand48()) / 2147483648.0 * count);
    return index < count ? index : count - 1;
}

}  // namespace

KRPaperTips2* KRPaperTips2::create() { return eng::makeAutoreleased<KRPaperTips2>(); }

KRPaperTips2::KRPaperTips2() : TovaEditorBaseLayer(kLayoutName, PassThrough) {}

bool KRPaperTips2::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    flush();
    // Chinese devices lose the EN pictures of tips 9 and 10, others the CN ones.
    const bool chinese = KRGameHelper::isChineseLanguage();
    for (const char* key : chinese ? std::vector<const char*>{"tip9EN", "tip10EN"}
                                   : std::vector<const char*>{"tip9CN", "tip10CN"})
        if (eng::Sprite* picture = getSpriteByKey(key)) picture->setVisible(false);
    return true;
}

void KRPaperTips2::flush() {
    // Hiding all ten first keeps a single tip visible, whatever was drawn before.
    for (int n = 1; n <= kTipCount; ++n)
        if (eng::Node* tip = getLayerByKey(tipKey(n))) tip->setVisible(false);
    // Tip 5 appears only in the early list; tips 3, 4, 6, 8, 9 and 10 only in the later one.
    static const std::vector<int> kLaterTips = {1, 2, 3, 4, 6, 7, 8, 9, 10};
    static const std::vector<int> kEarlyTips = {1, 2, 5, 7};
    const std::vector<int>& tips = TovaGlobal::getPaperLevel2() ? kLaterTips : kEarlyTips;
    if (eng::Node* tip = getLayerByKey(tipKey(tips[size_t(drawIndex(int(tips.size())))]))) tip->setVisible(true);
}

std::string KRPaperTips2::shownTip() const {
    for (int n = 1; n <= kTipCount; ++n) {
        const eng::Node* tip = getLayerByKey(tipKey(n));
        if (tip && tip->isVisible()) return tipKey(n);
    }
    return {};
}

void KRPaperTips2::clickInPanel() {
    // Without a screen there is nothing to open. Tips 5 and 6 have no branch below, so a tap on
    // them does nothing.
    if (!resultUI) return;
    const std::string tip = shownTip();
    if (tip == "tip1" || tip == "tip7") resultUI->clickRankBtn();
    else if (tip == "tip2") resultUI->showMission();
    else if (tip == "tip3" || tip == "tip4" || tip == "tip8") resultUI->showPXMoreGame();
    else if (tip == "tip9" || tip == "tip10") resultUI->clickNearbyBtn();
}

void KRPaperTips2::clickBtnEnd(eng::Node*) { clickInPanel(); }
