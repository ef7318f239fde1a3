/*
 * Shows a role with its price and carries the purchase through one of two paths, chosen by the
 * role's target. Gold is taken and the role granted within the click, after which the dialog
 * closes. Credits are taken asynchronously: the dialog locks itself, the grant runs in a callback
 * of its own, and the answer then announces the sale and closes the dialog. Notices and the
 * sign-in dialog are added to the parent, so they don't depend on this dialog staying open.
 */
#include "offers/KRBuyDlg.h"

#include <string>

#include "app/KRActionPresets.h"
#include "app/TovaGlobal.h"
#include "offers/KRCreditGrants.h"
#include "offers/KRNullGold.h"
#include "offers/KRNullPX.h"
#include "offers/KRPXLoginOrSignin.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"

namespace {

const char* const kPXPanel = "pxPanel";
const char* const kGoldPanel = "goldPanel";
const char* const kPXNum = "pxNum";
const char* const kGoldNum = "goldNum";
const char* const kOkBtn = "okBtn";
const char* const kCloseBtn = "closeBtn";
const char* const kPlaceholder = "armature";
const char* const kLocked = "AE_Role_Weigou";

// Shows the price, scaled down to the widest a price may be.
void showPrice(eng::Label* label, int price) {
    if (!label) return;
    label->setString(std::to_string(price));
    const float width = label->getContentSize().width;
    // A label 130 wide gets scale 0.5 and so fills the 65 allowed; narrower ones keep their scale.
    if (width > KRBuyDlg::kMaxPriceWidth) label->setScale(KRBuyDlg::kMaxPriceWidth / width);
}

void setLayerVisible(eng::Node* layer, bool visible) {
    if (layer) layer->setVisible(visible);
}

// A price the purse cannot pay: the price in red and the buy button dimmed (it still answers, with
// the notice of what is missing).
const eng::Color3B kShortPrice{200, 40, 30};
const eng::Color3B kDimmed{140, 140, 140};

}  // namespace

KRBuyDlg* KRBuyDlg::create(const RoleInfo& info) {
    return eng::initAutoreleased(new KRBuyDlg(info));
}

KRBuyDlg::KRBuyDlg(const RoleInfo& role) : KRBaseDlg(kLayoutName), info(role) {
    onButton(kCloseBtn, [this] { clickCloseBtn(); });
    onButton(kOkBtn, [this] { clickOkBtn(); });
}

bool KRBuyDlg::init() {
    if (!KRBaseDlg::init()) return false;
    // The armature has to exist before flush, which starts its animation.
    flushOnce();
    flush();
    return true;
}

// Puts the role's armature in the placeholder's parent, at the same position and z-order, so it
// takes the place the layout reserved. Without a placeholder or armature roleArmature stays null,
// and flush skips the animation.
void KRBuyDlg::flushOnce() {
    eng::Sprite* placeholder = getSpriteByKey(kPlaceholder);
    if (!placeholder || !placeholder->getParent()) return;
    placeholder->setVisible(false);
    roleArmature = eng::Armature::create(info.armature);
    if (!roleArmature) return;
    roleArmature->setPosition(placeholder->getPosition());
    placeholder->getParent()->addChild(roleArmature, placeholder->getLocalZOrder());
}

void KRBuyDlg::flush() {
    // Both panels are hidden first, so a role with neither target shows no price.
    setLayerVisible(getLayerByKey(kPXPanel), false);
    setLayerVisible(getLayerByKey(kGoldPanel), false);
    if (info.target == RoleTarget::PXCredits) {
        setLayerVisible(getLayerByKey(kPXPanel), true);
        showPrice(getLabelByKey(kPXNum), info.price);
        if (roleArmature) roleArmature->getAnimation()->play(kLocked, -1, 1);
    } else if (info.target == RoleTarget::Gold) {
        setLayerVisible(getLayerByKey(kGoldPanel), true);
        eng::Label* goldNum = getLabelByKey(kGoldNum);
        showPrice(goldNum, info.price);
        if (roleArmature) roleArmature->getAnimation()->play(kLocked);
        // The shift is added to the label's current position, so this counts on flush running once
        // per dialog.
        if (goldNum) goldNum->setPositionX(goldNum->getPositionX() + kGoldPriceShift);
    }
    if (!canAfford()) {
        // Only credit and gold roles can be found unaffordable, so the label is one of these two.
        if (eng::Label* price = getLabelByKey(info.target == RoleTarget::PXCredits ? kPXNum : kGoldNum))
            price->setColor(kShortPrice);
        if (eng::Node* ok = getBtnByKey(kOkBtn)) ok->setColor(kDimmed);
    }
}

// A purse holding exactly the price is enough, which matches the strict "less than" tests in the
// click handlers.
bool KRBuyDlg::canAfford() const {
    if (info.target == RoleTarget::Gold) return TovaGlobal::getGold() >= info.price;
    if (info.target != RoleTarget::PXCredits) return true;
    // Not signed in: the button asks for a sign-in first, the balance is not known yet.
    KRIosAndroid* px = KRIosAndroid::GetInstance();
    return !px->PXIsAccountLoggin() || px->PXGetCurrentCredit() >= info.price;
}

bool KRBuyDlg::takesButtons() const { return !awaitingPayment && KRBaseDlg::takesButtons(); }

void KRBuyDlg::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRBuyDlg::clickOutPanel() {
    // The payment's answer closes the dialog.
    if (awaitingPayment) return;
    close();
}

void KRBuyDlg::clickCloseBtn() { close(); }

// For a role sold for neither gold nor credits the button does nothing and the dialog stays open.
void KRBuyDlg::clickOkBtn() {
    if (info.target == RoleTarget::PXCredits) clickPXRole();
    else if (info.target == RoleTarget::Gold) clickGoldRole();
}

// The balance is read again at the click instead of relying on what flush showed. The dialog
// closes whether the sale went through or the notice was opened.
void KRBuyDlg::clickGoldRole() {
    if (TovaGlobal::getGold() < info.price) {
        openBeside(KRNullGold::create());
    } else {
        TovaGlobal::costGold(info.price);
        completeSale();
    }
    close();
}

void KRBuyDlg::clickPXRole() {
    KRIosAndroid* px = KRIosAndroid::GetInstance();
    if (!px->PXIsAccountLoggin()) {
        // The purchase isn't resumed after the sign-in: this dialog closes and has to be opened
        // again.
        openBeside(KRPXLoginOrSignin::create(PXLoginToUse));
        close();
        return;
    }
    if (px->PXGetCurrentCredit() < info.price) {
        KRNullPX* notice = KRNullPX::create();
        if (notice) notice->refreshContentFromChallengeAndBuy();
        openBeside(notice);
        close();
        return;
    }
    // Set before the request, so buttons and outside taps are already ignored when the answer
    // comes, however early.
    awaitingPayment = true;
    TovaGlobal::dispatchAddWaitReturnEvent(kBuyWaitTag);
    const std::string reason = "buy" + info.name;
    eng::RefPtr<KRBuyDlg> self(this);  // the answer may come after the dialog left the screen
    // The grant callback gets copies of the id and price and doesn't touch the dialog, so the role
    // is given independently of the screen. The second callback holds the dialog alive through
    // self.
    const int roleId = info.id, price = info.price;
    px->PXAsyncConsumeCredit(
        info.price, reason.c_str(), [roleId, price] { KRCreditGrants::grantRole(roleId, price); },
        [self](bool ok) { self->onCreditConsumed(ok); });
}

// Runs for success and failure alike: both unlock and close the dialog and end the wait begun
// under the same tag. Only a success is announced.
void KRBuyDlg::onCreditConsumed(bool ok) {
    awaitingPayment = false;
    if (ok) announceSale();  // the grant has given the role
    close();
    TovaGlobal::dispatchAddHaveReturnEvent(kBuyWaitTag);
}

// Used for gold sales only; a credit sale gets the same three steps from
// KRCreditGrants::grantRole, and announcing them here as well would repeat the grant.
void KRBuyDlg::completeSale() {
    TovaRole::getRole(info.id);
    TovaGlobal::refreshGift(info.id);
    TovaGlobal::refreshDiscountTask(info.id);
    announceSale();
}

void KRBuyDlg::announceSale() {
    sendMsgToParent(info.id);
    TovaGlobal::dispatchChangeRoleEvent();
}

// A null dialog, or this one having no parent, means nothing is opened.
void KRBuyDlg::openBeside(eng::Node* dialog) {
    if (dialog && getParent()) getParent()->addChild(dialog, kDialogZOrder);
}
