/*
 * Runs the gift panel through three layers, wait, timeUp and finish, of which one is shown at a
 * time. init either goes straight to finish or asks the gift timer, which leads to the countdown
 * or to collecting. A scheduled tick lowers secondsLeft and moves on to timeUp when it drops below
 * zero. Collecting grants the role, refreshes what depends on it and ends in finish, where the
 * role can be shared.
 */
#include "offers/KRGiftPanel.h"

#include <cstdio>

#include "app/KRActionPresets.h"
#include "app/KRGameHelper.h"
#include "app/TovaGlobal.h"
#include "engine/base/Log.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "offers/KRCardScreen.h"

namespace {

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The order is hours, minutes, seconds; writeTime pairs these labels with the texts by index.
const char* const kTimeLabels[] = {"waitTime0", "waitTime1", "waitTime2"};
// The rest of the countdown row, which moves with the digits so that they stay between their
// colons and on their plate.
const char* const kTimeRowLabels[] = {"waitColon0", "waitColon1"};
const char* const kTimeRowSprites[] = {"waitPlate"};

}  // namespace

// Fractions are cut and negative time counts as zero: 3725.8 gives 01, 02 and 05.
GiftClockText giftClockText(float secondsLeft) {
    const int s = secondsLeft > 0.f ? int(secondsLeft) : 0;
    return {twoDigits(s / 3600), twoDigits(s % 3600 / 60), twoDigits(s % 60)};
}

KRGiftPanel* KRGiftPanel::create(int giftRole, bool showFinished) {
    return eng::makeAutoreleased<KRGiftPanel>(giftRole, showFinished);
}

KRGiftPanel::KRGiftPanel() : KRBaseDlg(kLayoutName) {
    for (const char* key : {"closeBtn", "waitBtn", "finishBtn"}) onButton(key, [this] { clickCloseBtn(); });
    onButton("timeUpBtn", [this] { collect(); });
    onButton("shareBtn", [this] { share(); });
}

bool KRGiftPanel::init(int role, bool finished) {
    // Stored before anything is shown, because showFinish looks up the role by giftRole.
    giftRole = role;
    showFinished = finished;
    if (!KRBaseDlg::init()) return false;
    if (showFinished) showFinish();
    else flush();
    // The shift is added to the layout's positions, so it belongs here, where it runs once, and
    // not in flush.
    if (!KRGameHelper::isChineseLanguage()) {
        const eng::Vec2 shift(kEnglishTimeShiftX, kEnglishTimeShiftY);
        auto shiftNode = [&shift](eng::Node* node) {
            if (node) node->setPosition(node->getPosition() + shift);
        };
        for (const char* key : kTimeLabels) shiftNode(getLabelByKey(key));
        for (const char* key : kTimeRowLabels) shiftNode(getLabelByKey(key));
        for (const char* key : kTimeRowSprites) shiftNode(getSpriteByKey(key));
    }
    return true;
}

// ---- States ----

void KRGiftPanel::showOnly(const char* layerKey) {
    // A null key hides all three layers. The keys are compared as text, not as pointers.
    for (const char* key : {"finish", "timeUp", "wait"})
        if (eng::Node* layer = getLayerByKey(key)) layer->setVisible(layerKey && std::string(key) == layerKey);
}

void KRGiftPanel::flush() {
    // Hiding everything first matters: showTimeUp does nothing while timeUp or finish is still
    // visible.
    showOnly(nullptr);
    bool ready = false;
    int remaining = 0;
    TovaGlobal::getGiftState(ready, remaining);
    if (ready) {
        showTimeUp();
        return;
    }
    secondsLeft = float(remaining);
    showWait();
}

void KRGiftPanel::writeTime() {
    const GiftClockText text = giftClockText(secondsLeft);
    const std::string* parts[] = {&text.hours, &text.minutes, &text.seconds};
    for (int i = 0; i < 3; ++i)
        if (eng::Label* label = getLabelByKey(kTimeLabels[i])) label->setString(*parts[i]);
}

void KRGiftPanel::showWait() {
    showOnly("wait");
    writeTime();
    schedule([this](float dt) { tick(dt); }, kTickInterval, kTickKey);
}

// Counts down by frame time from the value flush read, without asking the gift timer again. With
// 0.01 s left, a step of 0.017 s goes below zero and ends the countdown; exactly zero is still
// written as 00, 00, 00.
void KRGiftPanel::tick(float dt) {
    secondsLeft -= dt;
    if (secondsLeft < 0.f) {
        showTimeUp();
        return;
    }
    writeTime();
}

void KRGiftPanel::showTimeUp() {
    // The tick is stopped before the early return, so it ends even when the layer doesn't change.
    unschedule(kTickKey);
    eng::Node* timeUp = getLayerByKey("timeUp");
    eng::Node* finish = getLayerByKey("finish");
    // A finished panel must not fall back to offering the gift a second time.
    if ((timeUp && timeUp->isVisible()) || (finish && finish->isVisible())) return;
    showOnly("timeUp");
}

void KRGiftPanel::showFinish() {
    unschedule(kTickKey);
    showOnly("finish");
    eng::Armature* placeholder = getArmatureByKey("finishRole");
    const RoleInfo* role = TovaRole::getRoleInfo(giftRole);
    // finishArmature also serves as the mark that the role is already in place, so repeated calls
    // don't add another. When any of these is absent the finish layer is still shown, only without
    // the new armature.
    if (!placeholder || !role || finishArmature || !placeholder->getParent()) return;
    finishArmature = eng::Armature::create(role->armature);
    if (!finishArmature) return;
    finishArmature->setPosition(placeholder->getPosition());
    placeholder->getParent()->addChild(finishArmature, placeholder->getLocalZOrder());
    finishArmature->getAnimation()->play(kIdleMovement, -1, 1);
    // Hidden last, so the placeholder stays visible if the armature could not be made.
    placeholder->setVisible(false);
}

// ---- Buttons ----

void KRGiftPanel::clickOutPanel() {}

// Keeps the countdown from ticking on while the panel closes.
void KRGiftPanel::willClose() { unschedule(kTickKey); }

void KRGiftPanel::clickCloseBtn() {
    // Without this check a second tap during closing would send the opener another message.
    if (isClosing()) return;
    sendMsgToParent(-1);
    close();
}

void KRGiftPanel::clickBtnBegan(eng::Node* button) {
    if (!button) return;
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

// The role is granted before the change is announced and the result screen refreshed, so both find
// it owned. showFinish comes last and replaces the collect button's layer.
void KRGiftPanel::collect() {
    const RoleInfo* role = TovaRole::getRoleInfo(giftRole);
    if (!role) {
        // Nothing to grant: the gift stays ready for a later screen.
        eng::log("gift role %d is not in the catalogue", giftRole);
        return;
    }
    const std::string& sound = KRGameHelper::isChineseLanguage() ? role->openSoundCn : role->openSoundEn;
    TovaSound::playSound("SoundFiles/" + sound);
    TovaRole::getRole(giftRole);
    TovaGlobal::getGift();
    TovaGlobal::dispatchChangeRoleEvent();
    TovaGlobal::refreshDiscountTask(giftRole);
    if (resultUI) resultUI->refreshAboutRole();
    showFinish();
}

// Both callbacks hold self, so the panel lives until the share is answered, even if it was closed
// meanwhile. Without a maker a null layer is passed on; an empty path ends the share quietly.
void KRGiftPanel::share() {
    eng::RefPtr<KRGiftPanel> self(this);  // until the platform has taken the picture
    KRGameHelper::saveLayerAsImage(shareRoleMaker_ ? shareRoleMaker_(giftRole) : nullptr, [self](const std::string& path) {
        if (path.empty()) return;
        KRIosAndroid::GetInstance()->PXSharePicture("default", path.c_str(), [self](bool) {});
    });
}
