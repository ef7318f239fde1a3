#include "desktop/gallery/LayoutAllowList.h"

#include <string>

#include "desktop/gallery/LayoutCheck.h"

const std::vector<AllowedFinding>& allowedFindings() {
    static const std::vector<AllowedFinding> allowed = {
        {"overlap", "*", "*", "closeBtn", "a dialog's close button stands on its board's top-right corner"},
        {"overlap", "MainUI.xml", "showGold", "MenuCommon/coin.png", "the coin is a badge on the gold plate's end"},
        {"overlap", "MainUI.xml", "showPX", "MenuCommon/px_coin.png", "the credit gem is a badge on its plate's end"},
        {"overlap", "ResultUI.xml", "showGold", "MenuCommon/coin.png", "the coin is a badge on the gold plate's end"},
        {"overlap", "ResultUI.xml", "showPX", "MenuCommon/px_coin.png", "the credit gem is a badge on its plate's end"},
        {"overlap", "ResultUI.xml", "scorePanel", "logoBg", "the title ribbon straddles the card's top edge"},
        {"overlap", "ResultUI.xml", "scorePanel", "overLogo", "the title on the ribbon over the card's top edge"},
        {"overlap", "ResultUI.xml", "record", "*", "the glow or crown behind the score, an effect"},
        {"overlap", "ResultUI.xml", "AE_NewRecord", "*", "the new-record burst plays over the counters for a moment"},
        {"overlap", "ResultUI.xml", "AE_Fireworks", "*", "the new-record fireworks go off round the card for a moment"},
        {"overlap", "ResultUI.xml", "scorePanel", "AE_Fireworks", "fireworks go off over the card's edge"},
        {"overlap", "ResultUI.xml", "scorePanel", "AE_NewRecord", "the new-record burst spreads over the card"},
        {"off-screen", "ResultUI.xml", "AE_Fireworks", "", "fireworks beside the card may burst past a narrow screen"},
        {"overlap", "ResultUI.xml", "homeBtn2", "*", "the current role stands on its stage"},
        {"overlap", "ResultUI.xml", "giftBg", "giftArmature", "the gift box sits on the gift corner's plate, its bow above"},
        {"overlap", "ResultUI.xml", "giftBg", "giftBtn", "the gift button rises from the gift corner's plate"},
        {"overlap", "MainUI.xml", "rankBtn", "rankBack", "the marker of a reward to claim sits on the button's corner"},
        {"overlap", "ResultUI.xml", "rankBtn", "rankBack", "the marker of a reward to claim sits on the button's corner"},
        {"overlap", "MainUI.xml", "challengeBtn", "challengeBack", "the marker of a new challenge sits on the button's corner"},
        {"overlap", "ResultUI.xml", "challengeBtn", "challengeBack", "the marker of a new challenge sits on the button's corner"},
        {"overlap", "AD1.xml", "whichOne", "*", "the selection ring frames the chosen game's icon"},
        {"overlap", "AD2.xml", "AD/picture_slot.png", "pxBtn0", "a star ornament on the picture frame's corner"},
        {"overlap", "AD2.xml", "AD/picture_slot.png", "pxBtn1", "a star ornament on the picture frame's corner"},
        {"overlap", "AD2.xml", "AD/picture_slot.png", "pxBtn3", "a star ornament on the picture frame's corner"},
        {"overlap", "PaperTips.xml", "discountOriginPrice", "Offers/strike.png", "the old price is struck through"},
        {"overlap", "ChallengeUser.xml", "Rank/row_bg.png", "new", "the \"new\" sticker sits on the row's corner"},
        {"overlap", "ChallengeUser.xml", "acceptBtn", "new", "the \"new\" sticker sits on the accept button's corner"},
        // open: the gold and credit plates stand 75 points apart, so neither can be 85 high.
        {"touch-target", "MainUI.xml", "showGold", "", "open: the counters' plates need more room between them"},
        {"touch-target", "MainUI.xml", "showPX", "", "open: the counters' plates need more room between them"},
        {"touch-target", "ResultUI.xml", "showGold", "", "open: the counters' plates need more room between them"},
        {"touch-target", "ResultUI.xml", "showPX", "", "open: the counters' plates need more room between them"},
        {"touch-target", "ResultUI.xml", "homeBtn2", "", "open: the role's stage is 50 high; at 4:3 the task card stands just above it"},
    };
    return allowed;
}

namespace {

bool matches(const char* pattern, const std::string& value) { return std::string(pattern) == "*" || value == pattern; }

}  // namespace

bool isAllowedFinding(const LayoutFinding& finding) {
    for (const AllowedFinding& a : allowedFindings())
        if (finding.kind == a.kind && matches(a.layout, finding.layout) && matches(a.key, finding.key) &&
            matches(a.other, finding.other))
            return true;
    return false;
}
