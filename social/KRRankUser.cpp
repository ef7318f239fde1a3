/*
 * Fills one list row from its record and runs the row's countdown. init() builds the layout and
 * flush() writes the values, choosing between the player's own look and that of the others. A
 * press travels in two steps: clickBtnBegan() asks the panel whether it counts and keeps the
 * answer in pressed, then the button's handler uses that answer up. The panel's callbacks arrive
 * through setRankPanel(); until then presses are ignored and an ended countdown just stops.
 */
#include "social/KRRankUser.h"

#include <algorithm>

#include "ads/KRExtensionHelper.h"
#include "app/KRActionPresets.h"
#include "app/KRTextHelpers.h"
#include "platform/KRIosAndroid.h"
#include "ui/TovaLanguage.h"

namespace {

void setNumber(eng::Label* label, int value) {
    if (label) label->setString(std::to_string(value));
}

void hide(eng::Node* node) {
    if (node) node->setVisible(false);
}

}  // namespace

int KRRankUser::signedInUid() { return KRIosAndroid::GetInstance()->PXGetMyUserDetailInfo().uid; }

// Id 0 has to be refused first: signedInUid() is 0 when nobody is signed in, so a record with id 0
// would otherwise pass as the player's own.
bool KRRankUser::isSignedInUser(int uid) { return uid != 0 && uid == signedInUid(); }

KRRankUser* KRRankUser::create(const RankUserInfo& info) {
    return eng::initAutoreleased(new KRRankUser(info));
}

KRRankUser::KRRankUser(const RankUserInfo& user) : TovaEditorBaseLayer(kLayoutName, PassThrough), info(user) {
    // Only a press the panel let through counts.
    onButton(kChallengeBtn, [this] {
        if (!pressed || !rankPanel.openChallenge) return;
        // Cleared before the call, so one accepted press opens at most one challenge.
        pressed = false;
        rankPanel.openChallenge(info);
    });
}

bool KRRankUser::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    // The list stacks rows by their height: the layout's, not the screen's.
    setContentSize(eng::Size(desc.width, desc.height));
    flush();
    return true;
}

void KRRankUser::flush() {
    // Without an avatar address no fetch starts and the layout's own picture stays.
    if (eng::Sprite* icon = getSpriteByKey(kIcon); icon && !info.avatar.empty())
        KRExtensionHelper::getInstance()->fetchIcon(icon, info.avatar);
    setNumber(getLabelByKey(kScore), info.score);
    setNumber(getLabelByKey(kRank), info.rank);

    const std::string name = getLimitedLabel(info.name, kNameFontSize, kNameWidth);
    // One layout carries the nodes of both looks, so each branch hides those of the other.
    ownRow = isSignedInUser(info.uid);
    if (ownRow) {
        hide(getLabelByKey(kOtherName));
        hide(getBtnByKey(kChallengeBtn));
        hide(getSpriteByKey(kChallengeText));
        if (eng::Label* countdown = getLabelByKey(kCountdown))
            countdown->setString(TovaLanguage::getInstance()->getStrByKey(kCountdownText));
        if (eng::Label* myName = getLabelByKey(kMyName)) myName->setString(name);
    } else {
        hide(getSpriteByKey(kMyNameBack));
        hide(getLabelByKey(kMyName));
        hide(getLabelByKey(kCountdown));
        hide(getLabelByKey(kTime));
        if (eng::Label* otherName = getLabelByKey(kOtherName)) otherName->setString(name);
    }
}

void KRRankUser::freshTime(int seconds) {
    remainingSeconds = std::max(seconds, 0);
    schedule([this](float dt) { freshTimeUpdate(dt); }, kTickSeconds, kTimerKey);
    freshTimeHelper(remainingSeconds);
}

void KRRankUser::freshTimeHelper(int seconds) {
    KRExtensionHelper::getInstance()->freshTime(getLabelByKey(kTime), seconds);
}

void KRRankUser::freshTimeUpdate(float) {
    // Zero is shown for a full tick before it is acted on: a start at 2 shows 2, 1, 0 and the
    // third tick ends the countdown.
    if (remainingSeconds != 0) {
        --remainingSeconds;
        freshTimeHelper(remainingSeconds);
        return;
    }
    // Stopped before reporting, so a row that stays in the list while the panel waits to reload
    // does not report again every second.
    unschedule(kTimerKey);
    eng::RefPtr<KRRankUser> keep(this);  // a reload takes this row out of the list
    if (rankPanel.countdownOver) rankPanel.countdownOver();
}

void KRRankUser::clickBtnBegan(eng::Node* button) {
    // Reset first, so a refused press cannot leave an earlier acceptance for the button's handler
    // to find.
    pressed = false;
    if (!rankPanel.pressable || !button) return;
    // Only a row seen in the list strip can be pressed; rows scrolled under the clip's edge or in
    // a list not shown yet cannot.
    pressed = rankPanel.pressable(touchStart);
    if (pressed)
        if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
