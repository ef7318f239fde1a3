/*
 * Shows a finished challenge from its own copy of the record, with nearly everything on screen
 * chosen in flush by status and by who sent the challenge. init first handles the sound for a won
 * stake, then fills the layout once. The challenge-again button hands over to an invitation on the
 * parent and closes this dialog. Sharing outlives the tap: a timer, the image save and the
 * platform call follow one another, each holding the dialog until it is done.
 */
#include "social/KRChallengeResult.h"

#include <memory>

#include "ads/KRExtensionHelper.h"
#include "app/KRActionPresets.h"
#include "app/KRGameHelper.h"
#include "app/KRTrace.h"
#include "engine/director/Director.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaSound.h"
#include "social/KRChallengeText.h"
#include "social/KRChallengeWins.h"
#include "social/KRChanllengeInvitation.h"
#include "social/KRShareChallenge.h"

namespace {

// A missing sprite or an empty address leaves the layout's own picture in place.
void fetch(eng::Sprite* sprite, const std::string& url) {
    if (sprite && !url.empty()) KRExtensionHelper::getInstance()->fetchIcon(sprite, url);
}

void moveRight(eng::Node* node, float dx) {
    if (node) node->setPositionX(node->getPositionX() + dx);
}

// What a delayed share holds until its picture is taken.
struct PendingShare {
    eng::RefPtr<KRShareChallenge> picture;
    eng::RefPtr<KRChallengeResult> dialog;
};

}  // namespace

KRChallengeResult* KRChallengeResult::create(const ChallengeRecordInfo& record) {
    return eng::initAutoreleased(new KRChallengeResult(record));
}

KRChallengeResult::KRChallengeResult(const ChallengeRecordInfo& info) : KRBaseDlg(kLayoutName), record(info) {
    onButton(kCloseBtn, [this] { clickCloseBtn(); });
    onButton(kChallengeBtn, [this] { clickChallengeBtn(); });
    onButton(kShareBtn, [this] { clickShareBtn(); });
}

bool KRChallengeResult::init() {
    if (!KRBaseDlg::init()) return false;
    KRTrace::emit("dialog", "challenge-result");
    celebrateWin();
    flush();
    return true;
}

void KRChallengeResult::celebrateWin() {
    // Losses, time-outs and wins without a stake stop here and are not recorded as collected.
    if (record.stake <= 0 || record.status != 1) return;
    if (addCollectedWin(record.challengeId)) TovaSound::playSound(SOUND_COIN, false);
}

void KRChallengeResult::flush() {
    const UserDetailInfo me = KRIosAndroid::GetInstance()->PXGetMyUserDetailInfo();
    challenge::setInt(getLabelByKey(kMyScore), record.oneselfScore);
    challenge::setInt(getLabelByKey(kOtherScore), record.targetScore);
    challenge::setInt(getLabelByKey(kPX), record.stake);
    challenge::setText(getLabelByKey(kMyName), challenge::shortName(me.nickname));
    challenge::setText(getLabelByKey(kOtherName), challenge::shortName(record.nickname));
    challenge::setText(getLabelByKey(kManifesto), challenge::manifestoOf(record));
    // Both badges start hidden and a branch below shows one of them; a time-out shows neither.
    challenge::show(getSpriteByKey(kSuccess), false);
    challenge::show(getSpriteByKey(kFailure), false);

    eng::Label* received = getLabelByKey(kReceived);
    // Hiding the text and moving the credit row go together. The move adds to the current
    // position, so it suits the single flush made by init.
    auto noReceived = [this, received] {
        challenge::show(received, false);
        shiftCreditRow();
    };
    if (record.status == 3) {
        // The side that didn't play gets the time-out text for a score. A sender's opponent let
        // the time pass, so a positive stake reads as refunded; a receiver let it pass himself, so
        // no stake text is shown.
        if (record.challenger) {
            challenge::setText(getLabelByKey(kOtherScore), challenge::text(challenge::kTimeout));
            if (record.stake > 0) showReceived(kRefundedText);
            else noReceived();
        } else {
            challenge::setText(getLabelByKey(kMyScore), challenge::text(challenge::kTimeout));
            noReceived();
        }
    } else if (record.status == 1) {
        challenge::show(getSpriteByKey(kSuccess), true);
        if (record.stake > 0) showReceived(kWonText);
        else noReceived();
    } else {
        // Takes every status other than 1 and 3 as a loss; the panel opens this dialog for 1, 2
        // and 3.
        challenge::show(getSpriteByKey(kFailure), true);
        if (record.stake > 0) showReceived(kLostText);
        else noReceived();
    }

    fetch(getSpriteByKey(kMyIcon), me.avatar);
    fetch(getSpriteByKey(kOtherIcon), record.icon);

    if (record.status != 1) {
        challenge::show(getBtnByKey(kShareBtn), false);
        challenge::show(getSpriteByKey(kShareContent), false);
        // The sprite and its button move by the same amount, so the picture stays under the area
        // that takes the tap.
        moveRight(getSpriteByKey(kChallenge), kChallengeShift);
        moveRight(getBtnByKey(kChallengeBtn), kChallengeShift);
    }
}

void KRChallengeResult::showReceived(const char* textKey) {
    eng::Label* received = getLabelByKey(kReceived);
    eng::Label* stake = getLabelByKey(kPX);
    if (!received) return;
    received->setString(challenge::text(textKey));
    // Measures the stake label, so flush must write the stake first. A label at x 200 and 60 wide
    // puts the text at 200 + 60 + 5 = 265.
    if (stake)
        received->setPosition(stake->getPositionX() + stake->getContentSize().width + kReceivedGap,
                              stake->getPositionY());
}

void KRChallengeResult::shiftCreditRow() {
    eng::Sprite* icon = getSpriteByKey(kPXIcon);
    if (!icon) return;
    moveRight(icon, kCreditShift);
    // The stake is placed from the icon's new position, not its own old one: an icon at 100 moves
    // to 140 and the stake goes to 180. Without an icon neither moves.
    if (eng::Label* stake = getLabelByKey(kPX)) stake->setPositionX(icon->getPositionX() + kCreditShift);
}

// ---- Buttons ----

void KRChallengeResult::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRChallengeResult::clickCloseBtn() { close(); }

void KRChallengeResult::clickChallengeBtn() {
    RankUserInfo target;
    target.uid = record.target;
    target.name = record.nickname;
    target.avatar = record.icon;
    // The invitation goes to the parent because this dialog is about to close, and it is added
    // before close while the parent can still be reached. Without a parent the dialog just closes.
    if (eng::Node* parent = getParent())
        if (KRChanllengeInvitation* invitation = KRChanllengeInvitation::create(target))
            parent->addChild(invitation, kDialogZOrder);
    close();
}

void KRChallengeResult::clickShareBtn() {
    const UserDetailInfo me = KRIosAndroid::GetInstance()->PXGetMyUserDetailInfo();
    // The timer's callback shares ownership of this object, so the bare pointer used as the
    // timer's target stays valid while the callback is held.
    auto pending = std::make_shared<PendingShare>();
    pending->picture = KRShareChallenge::create(me.avatar, record.icon, record.nickname);
    pending->dialog = this;  // alive until the share completes
    if (!pending->picture) return;
    // The delay gives both pictures time to arrive. The timer's target is the pending share, which
    // no node pauses.
    eng::Director::instance().scheduler().scheduleOnce(
        pending.get(), "shareChallenge",
        [pending](float) {
            // Moving both references out empties the pending share, so neither node's life depends
            // on how long the scheduler keeps the callback.
            eng::RefPtr<KRShareChallenge> picture = std::move(pending->picture);
            eng::RefPtr<KRChallengeResult> dialog = std::move(pending->dialog);
            if (!picture) return;
            KRGameHelper::saveLayerAsImage(picture.get(), [dialog](const std::string& path) {
                // An empty path ends the share here without a call to the platform.
                if (path.empty()) return;
                // The last callback does nothing with the result; its capture holds the dialog
                // until the platform answers.
                KRIosAndroid::GetInstance()->PXSharePicture("default", path.c_str(), [dialog](bool) {});
            });
        },
        kShareDelay);
}

void KRChallengeResult::willClose() { sendMsgToParent(-1); }
