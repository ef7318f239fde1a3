/*
 * Sends a challenge to one ranked user with an optional text and stake. init fills the labels and
 * then lays a text box over the manifesto background. The stake choice has no field of its own:
 * the visibility of the two selection sprites holds it, the two stake buttons flip it and
 * chosenStake reads it. Sending passes the platform two callbacks: grantChallenge, which works
 * without the dialog, and onInvited, which ends the waiting state and announces a success.
 */
#include "social/KRChanllengeInvitation.h"

#include "ads/KRExtensionHelper.h"
#include "app/KRSaturating.h"
#include "app/KRTextHelpers.h"
#include "app/KRTrace.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "offers/KRNullPX.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "social/KRChallengeText.h"

namespace {
constexpr int kDialogZOrder = 9999;
}  // namespace

KRChanllengeInvitation* KRChanllengeInvitation::create(const RankUserInfo& target) {
    return eng::initAutoreleased(new KRChanllengeInvitation(target));
}

KRChanllengeInvitation::KRChanllengeInvitation(const RankUserInfo& user) : KRBaseDlg(kLayoutName), target(user) {
    onButton(kCloseBtn, [this] { clickCloseBtn(); });
    onButton(kPXBtn, [this] { clickPXBtn(); });
    onButton(kNullPXBtn, [this] { clickNullPXBtn(); });
    onButton(kChallengeBtn, [this] { clickChallengeBtn(); });
}

bool KRChanllengeInvitation::init() {
    if (!KRBaseDlg::init()) return false;
    KRTrace::emit("dialog", "challenge-invitation");
    flush();
    initInput();
    return true;
}

// The parameter is read afresh on each call, so the amount sent is the one in force when the
// button is pressed, not a copy kept from flush.
int KRChanllengeInvitation::offeredStake() { return truncateToInt(ParamHelper::getInstance()->getValueByKey(kStakeParam)); }

void KRChanllengeInvitation::flush() {
    challenge::setText(getLabelByKey(kName), getLimitedLabel(target.name, challenge::kNameFontSize, kNameWidth));
    if (eng::Sprite* icon = getSpriteByKey(kIcon); icon && !target.avatar.empty())
        KRExtensionHelper::getInstance()->fetchIcon(icon, target.avatar);
    // The dialog opens with the stake unmarked; the no-stake mark is left as the layout sets it.
    challenge::show(getSpriteByKey(kPXSelect), false);
    challenge::setInt(getLabelByKey(kPXNum), offeredStake());
}

void KRChanllengeInvitation::initInput() {
    challenge::show(getLabelByKey(kManifesto), false);
    eng::Sprite* background = getSpriteByKey(kManifestoBg);
    // The box needs the background for its place and the parent to live in. Without them the
    // dialog still works, and clickChallengeBtn sends an empty manifesto.
    if (!background || !background->getParent()) return;
    eng::EditBox* box = eng::EditBox::create(eng::Size(kBoxWidth, kBoxHeight));
    if (!box) return;
    // The box is anchored at its left middle, so it has to start at the background's left edge.
    // With a centred background at x 200, 300 wide and scaled by 1, that is 200 - 150 = 50.
    const float halfWidth = background->getContentSize().width * background->getScaleX() * 0.5f;
    box->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    box->setPosition(background->getPositionX() - halfWidth, background->getPositionY() - 2.f);
    box->setFontSize(kBoxFontSize);
    box->setFontColor(eng::Color3B(255, 255, 255));
    box->setPlaceholderFontSize(kBoxFontSize);
    box->setPlaceholderFontColor(eng::Color3B(255, 255, 255));
    box->setPlaceHolder(challenge::text(challenge::kManifestoLanguage));
    box->setReturnType(eng::EditBox::KeyboardReturnType::Done);
    box->setDelegate(this);
    // The position above was computed in the coordinates of the background's parent, so the box
    // must be added to that same parent.
    background->getParent()->addChild(box, background->getLocalZOrder());
    inputBox = box;
}

// ---- Text box ----

void KRChanllengeInvitation::editBoxEditingDidBegin(eng::EditBox* box) { box->setPlaceHolder(""); }

void KRChanllengeInvitation::editBoxTextChanged(eng::EditBox*, const std::string&) {}

void KRChanllengeInvitation::editBoxEditingDidEnd(eng::EditBox*) {}

void KRChanllengeInvitation::editBoxReturn(eng::EditBox* box) {
    if (box->getText().empty()) {
        box->setPlaceHolder(challenge::text(challenge::kManifestoLanguage));
        return;
    }
    // Fitted on the next frame, once the box has taken the returned text.
    eng::RefPtr<eng::EditBox> keep(box);
    // The captured reference keeps the box valid until the action runs.
    runAction(eng::Sequence::create({eng::CallFunc::create([keep] {
        keep->setText(getLimitedLabel(keep->getText(), kManifestoFontSize, kManifestoWidth));
    })}));
}

// ---- Buttons ----


void KRChanllengeInvitation::clickCloseBtn() { close(); }

void KRChanllengeInvitation::clickPXBtn() {
    eng::Sprite* stake = getSpriteByKey(kPXSelect);
    // A visible mark means the stake is already chosen, so a repeated press changes nothing.
    // Otherwise this mark is shown and the other hidden, which keeps the two exclusive.
    if (!stake || stake->isVisible()) return;
    stake->setVisible(true);
    challenge::show(getSpriteByKey(kNullPXSelect), false);
}

void KRChanllengeInvitation::clickNullPXBtn() {
    eng::Sprite* none = getSpriteByKey(kNullPXSelect);
    if (!none || none->isVisible()) return;
    none->setVisible(true);
    challenge::show(getSpriteByKey(kPXSelect), false);
}

int KRChanllengeInvitation::chosenStake() const {
    eng::Sprite* none = getSpriteByKey(kNullPXSelect);
    // Only a visible no-stake mark gives 0; if that sprite is hidden or absent from the layout,
    // the offered stake applies.
    return none && none->isVisible() ? 0 : offeredStake();
}

void KRChanllengeInvitation::clickChallengeBtn() {
    const int stake = chosenStake();
    KRIosAndroid* platform = KRIosAndroid::GetInstance();
    // Credit equal to the stake is enough: with a stake of 50, a credit of 50 sends the invitation
    // and 49 opens the other dialog.
    if (platform->PXGetCurrentCredit() < stake) {
        // The parent is fetched before close, because a dialog taken out of the tree has no parent
        // left to give the replacement.
        eng::Node* parent = getParent();
        close();
        if (KRNullPX* lacking = KRNullPX::create(); lacking && parent) {
            lacking->refreshContentFromChallengeAndBuy();
            parent->addChild(lacking, kDialogZOrder);
        }
        return;
    }
    // Opens a waiting state that onInvited ends under the same tag, so the two calls must keep
    // matching tags.
    TovaGlobal::dispatchAddWaitReturnEvent(kWaitTag);
    const std::string manifesto = inputBox ? inputBox->getText() : std::string();
    eng::RefPtr<KRChanllengeInvitation> self(this);  // alive until the answer
    // The first callback captures nothing and so does not depend on this dialog; the second
    // reaches it through self.
    platform->PXAsyncInviteChallenge(
        target.uid, manifesto.c_str(), stake, [](const InviteChallengeInfo& info) { grantChallenge(info); },
        [self](bool ok, const InviteChallengeInfo& info) { self->onInvited(ok, info); });
}

void KRChanllengeInvitation::grantChallenge(const InviteChallengeInfo& info) {
    TovaRole::haveChallenge();
    TovaGlobal::setChallengeId(info.challengeId);
    TovaGlobal::setInChallenge(true);
}

void KRChanllengeInvitation::onInvited(bool ok, const InviteChallengeInfo&) {
    // The wait ends on failure too; otherwise a refused invitation would leave it pending.
    TovaGlobal::dispatchAddHaveReturnEvent(kWaitTag);
    // The grant has set the challenge up; a success that comes after the time-out leaves it for
    // the next run the player starts.
    if (ok) TovaGlobal::dispatchChallengeEvent();
}
