/*
 * Keeps the table of findings that are let through and looks a finding up in it. The table is
 * built once, on first use, from hand-written rows followed by one overlap row for each dialog and
 * board picture in kCloseButtonBoards. A lookup walks the rows until kind, layout, key and other
 * all agree, so it costs time only for findings that were about to be reported. The pairs are
 * ordered: LayoutCheck.cpp puts the element drawn first in key and the one drawn later in other,
 * and a row has to name them that way round.
 */
#include "desktop/gallery/LayoutAllowList.h"

#include <string>

#include "desktop/gallery/LayoutCheck.h"

namespace {

// The dialogs whose close button stands on the top-right corner of their board.
const char* const kCloseButtonBoards[][2] = {
    {"BuyDlg.xml", "Buy/bg.png"},
    {"ChallengeAccept.xml", "RankRules/bg.png"},
    {"ChallengeInvitation.xml", "RankRules/bg.png"},
    {"ChallengePanel.xml", "Challenge/board.png"},
    {"ChallengeResult.xml", "RankRules/bg.png"},
    {"ChallengeRules_CN.xml", "RankRules/bg.png"},
    {"ChallengeRules_EN.xml", "RankRules/bg.png"},
    {"ChallengeWait.xml", "RankRules/bg.png"},
    {"Developer.xml", "Setting/bg.png"},
    {"GoldDesc.xml", "Dialog/bg_small.png"},
    {"NullGold.xml", "Dialog/bg_small.png"},
    {"NullPX.xml", "Dialog/bg_small.png"},
    {"NullPXForGameScene.xml", "Dialog/bg_small.png"},
    {"PXLoginOrSignin.xml", "Dialog/bg_login.png"},
    {"PXLoginOrSignin2.xml", "Dialog/bg_login.png"},
    {"PXLoginOrSignin3.xml", "Login3/bg.png"},
    {"Prompt.xml", "Dialog/bg_login.png"},
    {"RankPanel.xml", "Rank/board.png"},
    {"RankRules_CN.xml", "RankRules/bg.png"},
    {"RankRules_EN.xml", "RankRules/bg.png"},
    {"Revive.xml", "Dialog/bg_revive.png"},
    {"ScoreException.xml", "Dialog/bg_small.png"},
    {"SettingPanel2.xml", "Setting/bg.png"},
};

// Short names for the rows below. They sit in this file's unnamed namespace, so this kOverlap does
// not clash with the float of the same name in LayoutCheck.cpp.
constexpr FindingKind kOverlap = FindingKind::Overlap;
constexpr FindingKind kOffScreen = FindingKind::OffScreen;

}  // namespace

// The reference is to a function-local static, so callers may hold on to it while the program
// runs. The rows store bare pointers to string literals, so a row made from a temporary
// std::string would dangle.
const std::vector<AllowedFinding>& allowedFindings() {
    static const std::vector<AllowedFinding> allowed = [] {
        // Keys that look like picture paths belong to elements without a key or node name:
        // rowName() in LayoutElements.cpp then gives the row's fullpath. Changing such a picture
        // in a layout therefore changes the key, and the row here must follow. Two elements may
        // share a key, as the AE_Fireworks pair does, and one row then covers each pair of them in
        // that layout.
        std::vector<AllowedFinding> list = {
            {kOverlap, "MainUI.xml", "showGold", "MenuCommon/coin.png", "the coin is a badge on the gold plate's end"},
            {kOverlap, "MainUI.xml", "showPX", "MenuCommon/px_coin.png", "the credit gem is a badge on its plate's end"},
            {kOverlap, "ResultUI.xml", "showGold", "MenuCommon/coin.png", "the coin is a badge on the gold plate's end"},
            {kOverlap, "ResultUI.xml", "showPX", "MenuCommon/px_coin.png", "the credit gem is a badge on its plate's end"},
            {kOverlap, "ResultUI.xml", "scorePanel", "logoBg", "the title ribbon straddles the card's top edge"},
            {kOverlap, "ResultUI.xml", "scorePanel", "overLogo", "the title on the ribbon over the card's top edge"},
            {kOverlap, "ResultUI.xml", "AE_NewRecord", "AE_Fireworks", "the new-record burst and the fireworks go off together"},
            {kOverlap, "ResultUI.xml", "AE_Fireworks", "AE_Fireworks", "neighbouring fireworks' bursts meet for a moment"},
            {kOverlap, "ResultUI.xml", "AE_Fireworks", "showGold", "a firework bursts over the gold counter for a moment"},
            {kOverlap, "ResultUI.xml", "AE_Fireworks", "gold", "a firework bursts over the gold counter for a moment"},
            {kOverlap, "ResultUI.xml", "AE_NewRecord", "showGold", "the new-record burst spreads over the counters for a moment"},
            {kOverlap, "ResultUI.xml", "AE_NewRecord", "gold", "the new-record burst spreads over the counters for a moment"},
            {kOverlap, "ResultUI.xml", "AE_NewRecord", "showPX", "the new-record burst spreads over the counters for a moment"},
            {kOverlap, "ResultUI.xml", "scorePanel", "AE_Fireworks", "fireworks go off over the card's edge"},
            {kOverlap, "ResultUI.xml", "scorePanel", "AE_NewRecord", "the new-record burst spreads over the card"},
            {kOffScreen, "ResultUI.xml", "AE_Fireworks", "", "fireworks beside the card may burst past a narrow screen"},
            {kOverlap, "ResultUI.xml", "homeBtn2", "hero", "the current role stands on its stage"},
            {kOverlap, "ResultUI.xml", "giftBg", "giftArmature", "the gift box sits on the gift corner's plate, its bow above"},
            {kOverlap, "ResultUI.xml", "giftBg", "giftBtn", "the gift button rises from the gift corner's plate"},
            {kOverlap, "MainUI.xml", "rankBtn", "rankBack", "the marker of a reward to claim sits on the button's corner"},
            {kOverlap, "ResultUI.xml", "rankBtn", "rankBack", "the marker of a reward to claim sits on the button's corner"},
            {kOverlap, "MainUI.xml", "challengeBtn", "challengeBack", "the marker of a new challenge sits on the button's corner"},
            {kOverlap, "ResultUI.xml", "challengeBtn", "challengeBack", "the marker of a new challenge sits on the button's corner"},
            {kOverlap, "AD2.xml", "AD/picture_slot.png", "pxBtn0", "a star ornament on the picture frame's corner"},
            {kOverlap, "AD2.xml", "AD/picture_slot.png", "pxBtn1", "a star ornament on the picture frame's corner"},
            {kOverlap, "AD2.xml", "AD/picture_slot.png", "pxBtn3", "a star ornament on the picture frame's corner"},
            {kOverlap, "AD2.xml", "AD/picture_slot.png", "AD/ornament.png", "a star ornament on the picture frame's corner"},
            {kOverlap, "PaperTips.xml", "discountOriginPrice", "Offers/strike.png", "the old price is struck through"},
            {kOverlap, "ChallengeUser.xml", "Rank/row_bg.png", "new", "the \"new\" sticker sits on the row's corner"},
            {kOverlap, "ChallengeUser.xml", "acceptBtn", "new", "the \"new\" sticker sits on the accept button's corner"},
        };
        // The board is the key and the button the other because the board is drawn first. The pair
        // "BuyDlg.xml", "Buy/bg.png" becomes an overlap row that permits "Buy/bg.png / closeBtn"
        // in BuyDlg.xml and in no other layout.
        for (const auto& [layout, board] : kCloseButtonBoards)
            list.push_back({kOverlap, layout, board, "closeBtn", "the dialog's close button stands on its board's top-right corner"});
        return list;
    }();
    return allowed;
}

// The finding's fields are std::string, so == compares the text and not the pointers. The layout
// is that of the first element; when the second comes from another layout, its name appears only
// in the detail, which is not compared. A row covers one kind: an overlap row for two buttons
// would not permit a touch-overlap finding for the same two.
bool isAllowedFinding(const LayoutFinding& finding) {
    for (const AllowedFinding& a : allowedFindings())
        if (finding.kind == a.kind && finding.layout == a.layout && finding.key == a.key && finding.other == a.other)
            return true;
    return false;
}
