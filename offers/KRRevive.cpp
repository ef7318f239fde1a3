/*
 * Turns the player's tap into one outcome: declining sends revive event 0, a started video sends
 * the parent a message and no event, and credits end in event 1. Paying and reviving are separate
 * steps: the platform's success first stores a paid revive, and reviveWithPaidRevive() then takes
 * it out and sends the event. A success that comes too late for this dialog therefore leaves the
 * revive in the store, where clickCreditBtn() looks first.
 */
#include "offers/KRRevive.h"

#include <algorithm>
#include <string>

#include "ads/KRADSHelper.h"
#include "app/KRActionPresets.h"
#include "app/KRGameHelper.h"
#include "app/KRSaturating.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "offers/KRCreditGrants.h"
#include "offers/KRNullPXForGameScene.h"
#include "offers/KRPXLoginOrSignin.h"
#include "platform/KRIosAndroid.h"


KRRevive* KRRevive::create() { return eng::makeAutoreleased<KRRevive>(); }

KRRevive::KRRevive() : KRBaseDlg(kLayoutName) {
    // Once an answer is given the dialog only closes: a late tap must not spend credits.
    onButton(closeKey_, [this] { clickCloseBtn(); });
    onButton(adBtnKey_, [this] { clickVideoBtn(); });
    onButton(pxBtnKey_, [this] { clickCreditBtn(); });
}

bool KRRevive::init() {
    if (!KRBaseDlg::init()) return false;
    flushOnce();
    flush();
    return true;
}

// Read from the parameter table on each call, so the label and the charge both follow its current
// value.
int KRRevive::price() { return truncateToInt(ParamHelper::getInstance()->getValueByKey("s_revivePX")); }

void KRRevive::flushOnce() { freshPX(); }

void KRRevive::flush() {
    if (eng::Label* label = getLabelByKey(priceKey_)) label->setString(std::to_string(price()));
}

void KRRevive::freshPX() {
    // The cap is for the label only: a balance of 12000 shows as 9999, while clickCreditBtn()
    // compares the full amount.
    const int credit = std::min(KRIosAndroid::GetInstance()->PXGetCurrentCredit(), kMaxCreditShown);
    if (eng::Label* label = getLabelByKey(balanceKey_)) label->setString(std::to_string(credit));
}

void KRRevive::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRRevive::clickOutPanel() {}

void KRRevive::clickCloseBtn() {
    TovaGlobal::dispatchReviveEvent(0);
    close();
}

void KRRevive::clickOkBtn() {}

void KRRevive::clickVideoBtn() {
    if (KRADSHelper::GetInstance()->isVungleVideoReady()) {
        KRADSHelper::GetInstance()->vunglePlayVideo();
        // Sent before close(), while the dialog still has a parent to tell.
        sendMsgToParent(kVideoStartedMessage);
        close();
        return;
    }
    KRGameHelper::showMessageBox("videoTitle", "videoContent");
}

void KRRevive::clickCreditBtn() {
    // A revive paid for earlier, whose success came after its dialog had given up.
    if (KRCreditGrants::paidRevives() > 0) {
        reviveWithPaidRevive();
        return;
    }
    KRIosAndroid* platform = KRIosAndroid::GetInstance();
    eng::Node* parent = getParent();
    if (!platform->PXIsAccountLoggin()) {
        // The login dialog goes to the parent, not into this one, which stays open for another
        // try.
        if (parent) parent->addChild(KRPXLoginOrSignin::create(PXLoginToRevive), kLoginZOrder);
        return;
    }
    // Read once, so the balance check, the charge and the grant use the same amount. A balance
    // equal to the price is enough.
    const int cost = price();
    if (platform->PXGetCurrentCredit() < cost) {
        if (parent) parent->addChild(KRNullPXForGameScene::create(), kNullPXZOrder);
        return;
    }
    TovaGlobal::dispatchAddWaitReturnEvent(kWaitTag);
    // The answer may come after the dialog has closed; this reference keeps the object alive until
    // the completion is dropped.
    eng::RefPtr<KRRevive> self(this);
    // The credits buy a kept revive, which this dialog spends at once if it is still waiting.
    platform->PXAsyncConsumeCredit(
        cost, "revive", [cost] { KRCreditGrants::grantRevive(cost); },
        [self](bool ok) {
            // Ends the wait begun under the same tag, and stands before the early return so that a
            // failure ends it too.
            TovaGlobal::dispatchAddHaveReturnEvent(kWaitTag);
            if (!ok) return;  // the player may try again or give up
            if (!self->isClosing() && self->getParent()) self->reviveWithPaidRevive();
        });
}

void KRRevive::reviveWithPaidRevive() {
    // With no paid revive to take, no event goes out and the dialog stays open.
    if (!KRCreditGrants::spendPaidRevive()) return;
    TovaGlobal::dispatchReviveEvent(1);
    close();
}
