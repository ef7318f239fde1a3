// What a tap on the offer card does: the screen's follow-ups, buying the discounted role with
// gold or credits, and the gold of a watched video.
#include "events/KREventNames.h"
#include "app/TovaGlobal.h"
#include "engine/base/Log.h"
#include "offers/KRCreditGrants.h"
#include "offers/KRDiscountTask.h"
#include "offers/KRNullGold.h"
#include "offers/KRNullPX.h"
#include "offers/KRPaperTips.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "offers/KRCardScreen.h"

void KRPaperTips::clickInPanel() {
    // The task card has no branch here, so tapping it does nothing. The discount, recommended game
    // and rating work without the screen; the other cards need it.
    const std::string card = shownCard();
    KRIosAndroid* platform = KRIosAndroid::GetInstance();
    if (card == "discount") {
        if (roleInfo.target == RoleTarget::PXCredits) clickPXRole();
        else clickGoldRole();
    } else if (card == "moreGame") {
        platform->PXGotoGame(gameId);
    } else if (card == "rate") {
        platform->EvaluationGame();
    } else if (resultUI) {
        if (card == "video") resultUI->clickADBtn();
        else if (card == "login") resultUI->clickPXLoginOrSignin2();
        else if (card == "share") resultUI->clickShareScore();
        else if (card == "shake") resultUI->clickShake();
        else if (card == "challenge") resultUI->clickChallengeBtn();
        else if (card == "near") resultUI->clickNearbyBtn();
    }
}

void KRPaperTips::clickBtnEnd(eng::Node*) { clickInPanel(); }

void KRPaperTips::clickGoldRole() {
    const int price = discountPrice(roleInfo.price);
    // Gold equal to the price is enough; with less, the notice opens over the card and nothing is
    // charged.
    if (TovaGlobal::getGold() < price) {
        if (KRNullGold* lacking = KRNullGold::create()) addChild(lacking, kDialogZOrder);
        return;
    }
    TovaGlobal::costGold(price);
    TovaRole::getRole(roleInfo.id);
    roleBought(true);
}

void KRPaperTips::clickPXRole() {
    const int price = discountPrice(roleInfo.price);
    KRIosAndroid* platform = KRIosAndroid::GetInstance();
    if (platform->PXGetCurrentCredit() < price) {
        if (KRNullPX* lacking = KRNullPX::create()) {
            lacking->refreshContentFromChallengeAndBuy();
            addChild(lacking, kDialogZOrder);
        }
        return;
    }
    // The wait opened here is ended in the answer under the same key, whether the payment
    // succeeded or not.
    TovaGlobal::dispatchAddWaitReturnEvent(kBuyWait);
    eng::RefPtr<KRPaperTips> self(this);  // until the answer
    // The grant gets its own copies of the role and price and does not hold the card, so a card
    // that changes during the wait cannot alter what is granted.
    const int roleId = roleInfo.id;
    platform->PXAsyncConsumeCredit(
        price, ("buy" + roleInfo.name).c_str(), [roleId, price] { KRCreditGrants::grantRole(roleId, price); },
        [self](bool ok) {
            TovaGlobal::dispatchAddHaveReturnEvent(kBuyWait);
            if (ok) self->roleBought(false);  // the grant has given the role
        });
}

void KRPaperTips::roleBought(bool withGold) {
    const int roleId = roleInfo.id;
    if (resultUI) resultUI->getRoleByTask(roleId);
    sendMsgToParent(roleId);
    TovaGlobal::dispatchChangeRoleEvent();
    // Closing the offer and clearing the task come before flush, which would otherwise show the
    // discount for the role just bought.
    processState().discountClosed = true;
    processState().currentTask = -1;
    clearSavedTask();
    TovaGlobal::refreshGift(roleId);
    flush();
    if (!resultUI) return;
    // A purchase with credits leaves the gold unchanged, so its display is refreshed only after
    // paying with gold.
    if (withGold) resultUI->refreshGold();
    resultUI->refreshAboutRole();
}

void KRPaperTips::onVideoMessage(const std::string& message) {
    // Two completion messages earn the reward; other texts on the same event are ignored.
    if (message != kAdsCompletedAdmobVideo && message != kAdsCompletedVungleVideo) return;
    // The gold is added even when the screen has gone; only its display depends on the screen.
    TovaGlobal::addGold(TovaGlobal::getAdRewardGold());
    if (resultUI) {
        resultUI->refreshGold();
        resultUI->showGetGoldTips();
    }
    // The watched video's card gives way to a new choice.
    flush();
}
