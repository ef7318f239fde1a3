/*
 * Shows an incoming challenge with a countdown and lets the player accept it while time is left.
 * The constructor takes the record and wires the buttons, init fills the labels and starts the
 * timer, and freshTimeUpdate counts down to the timed-out look. Accepting first compares the stake
 * with the player's credit, then asks the platform. On success grantAcceptance writes the
 * challenge into the global state and onAccepted announces it. The countdown is the dialog's own,
 * so it decides just what the button does, not what the platform answers.
 */
#include "social/KRChallengeAccept.h"

#include <algorithm>

#include "ads/KRExtensionHelper.h"
#include "app/KRActionPresets.h"
#include "app/KRTrace.h"
#include "app/TovaGlobal.h"
#include "offers/KRNullPX.h"
#include "platform/KRIosAndroid.h"
#include "social/KRChallengeText.h"

namespace {
constexpr int kDialogZOrder = 9999;

void pulse(eng::Node* node) {
    if (!node) return;
    if (eng::Action* action = getOkBtnAction(node)) node->runAction(action);
}
}  // namespace

KRChallengeAccept* KRChallengeAccept::create(const ChallengeRecordInfo& record) {
    return eng::initAutoreleased(new KRChallengeAccept(record));
}

// A negative remaining time becomes 0. With less than 1 left, the accept button merely closes the
// dialog, so a challenge that has run out sends no request.
KRChallengeAccept::KRChallengeAccept(const ChallengeRecordInfo& info)
    : KRBaseDlg(kLayoutName), record(info), countdown(std::max(info.remainingTime, 0)) {
    onButton(kCloseBtn, [this] { clickCloseBtn(); });
    onButton(kAcceptBtn, [this] {
        if (countdown < 1) close();
        else clickAcceptBtn();
    });
}

bool KRChallengeAccept::init() {
    if (!KRBaseDlg::init()) return false;
    KRTrace::emit("dialog", "challenge-accept");
    flush();
    freshTimeHelper(countdown);
    // With a countdown of 0 the first tick goes straight to the timed-out look, as freshTimeUpdate
    // tests the value again after counting.
    schedule([this](float dt) { freshTimeUpdate(dt); }, challenge::kTickSeconds, challenge::kTimerKey);
    pulse(getBtnByKey(kAcceptBtn));
    pulse(getSpriteByKey(kAccept));
    pulse(getLabelByKey(kTime));
    return true;
}

void KRChallengeAccept::flush() {
    challenge::setInt(getLabelByKey(kScore), record.targetScore);
    challenge::setInt(getLabelByKey(kPX), record.stake);
    challenge::setText(getLabelByKey(kName), challenge::shortName(record.nickname));
    challenge::setText(getLabelByKey(kManifesto), challenge::manifestoOf(record));
    challenge::show(getLabelByKey(kTime), true);
    if (eng::Sprite* icon = getSpriteByKey(kIcon); icon && !record.icon.empty())
        KRExtensionHelper::getInstance()->fetchIcon(icon, record.icon);
}

void KRChallengeAccept::freshTimeHelper(int seconds) {
    KRExtensionHelper::getInstance()->freshTime(getLabelByKey(kTime), seconds);
}

// Counts calls, not elapsed time, so the parameter is unused and the timer's interval sets the
// pace. From 2, the first call shows 1 and returns; the second reaches 0 and shows the time-out
// text in the same call.
void KRChallengeAccept::freshTimeUpdate(float) {
    if (countdown > 0) {
        --countdown;
        freshTimeHelper(countdown);
    }
    if (countdown > 0) return;
    challenge::setText(getLabelByKey(kTime), challenge::text(challenge::kTimeout));
    if (eng::Sprite* accept = getSpriteByKey(kAccept)) {
        // The pulse would overwrite the settled scale.
        accept->stopAllActions();
        accept->setSpriteFrame(kTimedOutPicture);
        accept->setScale(kTimedOutScale);
        accept->setPositionY(accept->getPositionY() + kTimedOutRise);
    }
    // Without this the next tick would raise the picture by kTimedOutRise once more, since that
    // move is relative to its current position.
    unschedule(challenge::kTimerKey);
}

void KRChallengeAccept::clickBtnBegan(eng::Node* button) {
    // The accept button already runs the pulse started in init, so it gets no press action on top.
    if (!button || button->getName() == kAcceptBtn) return;
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRChallengeAccept::clickCloseBtn() { close(); }

void KRChallengeAccept::clickAcceptBtn() {
    KRIosAndroid* platform = KRIosAndroid::GetInstance();
    if (record.stake > 0 && platform->PXGetCurrentCredit() < record.stake) {
        // The parent is fetched before close(), which may detach this dialog. The notice about
        // lacking credit goes on the parent because it has to outlive this dialog.
        eng::Node* parent = getParent();
        close();
        if (KRNullPX* lacking = KRNullPX::create(); lacking && parent) {
            lacking->refreshContentFromChallengeAndBuy();
            parent->addChild(lacking, kDialogZOrder);
        }
        return;
    }
    TovaGlobal::dispatchAddWaitReturnEvent(kWaitTag);
    eng::RefPtr<KRChallengeAccept> self(this);  // alive until the answer
    const ChallengeRecordInfo accepted = record;
    // The two callbacks hold different things: the grant works from its own copy of the record and
    // needs no dialog, while the answer handler holds a reference because it calls a member.
    platform->PXAsyncAcceptChallenge(
        record.challengeId, [accepted](const AcceptChallengeInfo&) { grantAcceptance(accepted); },
        [self](bool ok, const AcceptChallengeInfo&) { self->onAccepted(ok); });
}

// These values must be in place before dispatchChallengeEvent, whose listeners may read them.
void KRChallengeAccept::grantAcceptance(const ChallengeRecordInfo& accepted) {
    TovaGlobal::setChallengeId(accepted.challengeId);
    TovaGlobal::setInChallenge(true);
    TovaGlobal::setAcceptedChallenge(true);
    TovaGlobal::setTargetScore(accepted.targetScore);
    TovaGlobal::setChallengeIcon(accepted.icon);
}

void KRChallengeAccept::onAccepted(bool ok) {
    // The wait ends on failure too; otherwise the indicator opened by clickAcceptBtn would stay
    // up.
    TovaGlobal::dispatchAddHaveReturnEvent(kWaitTag);
    // The grant has set the challenge up; a success that comes after the time-out leaves it for
    // the next run the player starts.
    if (ok) TovaGlobal::dispatchChallengeEvent();
}

// Tells the parent with message -1 that the dialog is going, whichever path closed it.
void KRChallengeAccept::willClose() { sendMsgToParent(-1); }
