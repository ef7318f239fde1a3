/*
 * Fills one ranking row from a RankUserInfo. The constructor copies the record's fields, init()
 * builds the layout, and flush() then writes those fields into nodes looked up by key. The layout
 * has two name labels, and the uid decides which of them shows the name and which is hidden.
 */
#include "social/RankWeekPanel_cell.h"

#include "ads/KRExtensionHelper.h"
#include "app/KRTextHelpers.h"
#include "social/KRRankUser.h"

RankWeekPanel_cell* RankWeekPanel_cell::create(const RankUserInfo& info) {
    return eng::initAutoreleased(new RankWeekPanel_cell(info));
}

RankWeekPanel_cell::RankWeekPanel_cell(const RankUserInfo& info)
    : TovaEditorBaseLayer(kLayoutName, PassThrough),
      uid(info.uid),
      name(info.name),
      score(info.score),
      rank(info.rank),
      avatar(info.avatar),
      gender(info.gender),
      guest(info.guest) {}

bool RankWeekPanel_cell::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    // The list stacks rows by their height: the layout's, not the screen's.
    setContentSize(eng::Size(desc.width, desc.height));
    // Comes after the base init because flush() looks up nodes of the built layout.
    flush();
    return true;
}

void RankWeekPanel_cell::flush() {
    // An empty avatar starts no fetch; a missing node is skipped here and in the lookups below.
    if (eng::Sprite* icon = getSpriteByKey(kIcon); icon && !avatar.empty())
        KRExtensionHelper::getInstance()->fetchIcon(icon, avatar);
    if (eng::Label* label = getLabelByKey(kScore)) label->setString(std::to_string(score));
    if (eng::Label* label = getLabelByKey(kRank)) label->setString(std::to_string(rank));

    const std::string shown = getLimitedLabel(name, kNameFontSize, kNameWidth);
    eng::Sprite* back = getSpriteByKey(kMyNameBack);
    eng::Label* myName = getLabelByKey(kMyName);
    // Set on each flush, so isOwnRow() is false until the first one has run.
    ownRow = KRRankUser::isSignedInUser(uid);
    if (ownRow) {
        if (eng::Label* other = getLabelByKey(kOtherName)) other->setVisible(false);
        if (myName) {
            myName->setString(shown);
            // Drawn above the highlight.
            if (back) myName->setLocalZOrder(back->getLocalZOrder() + 1);
        }
    } else {
        if (back) back->setVisible(false);
        if (myName) myName->setVisible(false);
        if (eng::Label* other = getLabelByKey(kOtherName)) other->setString(shown);
    }
}
