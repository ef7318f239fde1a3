/*
 * The kind handed to create() steers the dialog twice: init() dresses the layout through
 * flushOnce(), and a tap on the ok button runs clickOkBtn(), which acts and then closes. The two
 * switches over tipsType must stay in step, since one promises in pictures what the other does.
 * Sign-in is not stored but asked anew in each of them, so a picture shows the state at opening
 * and the action follows the state at the tap.
 */
#include "offers/KRPromptDlg.h"

#include "app/KRActionPresets.h"
#include "app/TovaGlobal.h"
#include "platform/KRIosAndroid.h"
#include "roles/KRSelectRolePanel.h"
#include "ui/TovaLanguage.h"

namespace {

const char* const kOkBtn = "okBtn";
const char* const kCloseBtn = "closeBtn";
const char* const kBtnText = "btnText";
const char* const kContent = "content";

// Asked of the platform on every call. If the player signs in while a shake prompt is open, the
// picture stays "NotLoginShake.png", but ok opens the shake search.
bool signedIn() { return KRIosAndroid::GetInstance()->PXIsAccountLoggin(); }

// A null sprite is skipped, so a layout without the node loses a picture and nothing else.
void setFrame(eng::Sprite* sprite, const char* frame) {
    if (sprite) sprite->setSpriteFrame(frame);
}

}  // namespace

KRPromptDlg* KRPromptDlg::create(TipsType type) {
    return eng::initAutoreleased(new KRPromptDlg(type));
}

KRPromptDlg::KRPromptDlg(TipsType type) : KRBaseDlg(kLayoutName), tipsType(type) {
    onButton(kCloseBtn, [this] { clickCloseBtn(); });
    onButton(kOkBtn, [this] { clickOkBtn(); });
}

bool KRPromptDlg::init() {
    if (!KRBaseDlg::init()) return false;
    flushOnce();
    // The button and its caption are separate sprites, so each gets an action made for it; without
    // the second, the caption would stand still on a pulsing button.
    if (eng::Sprite* ok = getBtnByKey(kOkBtn)) ok->runAction(getOkBtnAction(ok));
    if (eng::Sprite* text = getSpriteByKey(kBtnText)) text->runAction(getOkBtnAction(text));
    return true;
}

// Meant to run once, from init(): for kind 0 a second call would add another label on top of the
// first.
void KRPromptDlg::flushOnce() {
    eng::Sprite* content = getSpriteByKey(kContent);
    eng::Sprite* btnText = getSpriteByKey(kBtnText);
    switch (tipsType) {
        case kGuestCannotChallenge: showGuestText(); break;
        case kLoginToChallenge:
            setFrame(content, "LoginToChallenge.png");
            setFrame(btnText, "Login.png");
            break;
        case kInterChallenge:
            setFrame(content, "InterChallenge.png");
            // The caption is a sprite of its own and would be drawn with the new button picture,
            // so it is hidden.
            if (btnText) btnText->setVisible(false);
            setFrame(getBtnByKey(kOkBtn), "UI/Btn_Rank.png");
            break;
        case kLoginToGet:
            setFrame(content, "LoginToGet.png");
            setFrame(btnText, "Login.png");
            break;
        case kShake:
            setFrame(content, signedIn() ? "ShakeCharacter.png" : "NotLoginShake.png");
            setFrame(btnText, "Shake.png");
            break;
        case kChallenge:
            setFrame(content, signedIn() ? "ChallengeNewCharacter.png" : "NotLoginChallenge.png");
            setFrame(btnText, "Challenge_Btn1.png");
            break;
        case kBonus: setFrame(content, "Bonus.png"); break;
        default: break;  // unknown kinds keep the layout and only close
    }
}

// Puts a label where the picture was, with the same parent, position and z-order. Without a
// picture or its parent nothing is made, and getGuestText() stays null.
void KRPromptDlg::showGuestText() {
    eng::Sprite* content = getSpriteByKey(kContent);
    if (!content || !content->getParent()) return;
    guestText = eng::Label::createWithSystemFont(TovaLanguage::getInstance()->getStrByKey(kGuestTextKey), "",
                                                 kGuestTextSize);
    // Long texts wrap inside the picture's width.
    guestText->setMaxLineWidth(content->getContentSize().width);
    guestText->setHorizontalAlignment(eng::TextHAlignment::Center);
    guestText->setColor(eng::Color3B(90, 58, 0));
    guestText->setPosition(content->getPosition());
    content->getParent()->addChild(guestText, content->getLocalZOrder());
    // Hidden only once the label is in place, and not removed, so the node remains in the layout.
    content->setVisible(false);
}

void KRPromptDlg::clickBtnBegan(eng::Node* button) {
    if (!button || button->getName() == kOkBtn) return;  // the pulsing ok button has no press
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRPromptDlg::clickCloseBtn() { close(); }

// A signed-out tap on kind 4, for example, closes the role list, sends dispatchOpenPXEvent(0),
// then closes the prompt. closeParent() looks at getParent(), so it has to run while the prompt is
// still attached, before the final close().
void KRPromptDlg::clickOkBtn() {
    switch (tipsType) {
        case kLoginToChallenge:
        case kLoginToGet:
            closeParent();
            TovaGlobal::dispatchOpenPXEvent(0);
            break;
        case kInterChallenge: TovaGlobal::dispatchOpenRankPanelEvent(); break;
        case kShake:
            closeParent();
            if (signedIn()) TovaGlobal::dispatchOpenPXShakeEvent();
            else TovaGlobal::dispatchOpenPXEvent(0);
            break;
        case kChallenge:
            closeParent();
            if (signedIn()) TovaGlobal::dispatchOpenChallengePanelEvent();
            else TovaGlobal::dispatchOpenPXEvent(0);
            break;
        default: break;  // kinds 0 and 6 only close
    }
    close();
}

void KRPromptDlg::closeParent() {
    // The cast gives null for no parent as well as for a parent of another type, so a prompt
    // opened elsewhere leaves its parent open.
    if (auto* list = dynamic_cast<KRSelectRolePanel*>(getParent())) {
        list->setVisible(false);
        list->close();
    }
}
