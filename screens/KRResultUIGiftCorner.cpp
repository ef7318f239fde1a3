// The result screen's gift corner: the countdown to the next free role and the gift panel.
#include <vector>

#include "app/KRRandom.h"
#include "app/TovaGlobal.h"
#include "offers/KRGiftPanel.h"
#include "roles/TovaRole.h"
#include "screens/KRResultUI.h"

namespace {

const char* const kCountdownLabels[] = {"giftTime0", "giftTime00", "giftTime", "giftTime1", "giftTime2"};

}  // namespace

// Stops a countdown left from an earlier call first, since the paths for no candidates and for a
// ready gift don't schedule a new one.
void KRResultUI::initGiftLayer() {
    unschedule(kGiftTickKey);
    const std::vector<int> candidates = TovaRole::haveGoldPXCanBuyRole();
    if (candidates.empty()) {
        if (eng::Node* corner = getLayerByKey("giftLayer")) corner->setVisible(false);
        return;
    }
    // The index is drawn from the list's size, which is why the empty list has to return above.
    giftRoleId = candidates[size_t(KRRandomIndex(int(candidates.size())))];
    bool ready = false;
    int remaining = 0;
    TovaGlobal::getGiftState(ready, remaining);
    if (ready) {
        showGiftTimeUp();
        // The flag lives outside the screen, so a ready gift opens its panel by itself once, not
        // on every result screen. It is cleared below as soon as a screen finds the gift counting
        // down again. If another pop-up is up, the flag stays unset and a later screen can still
        // open the panel.
        if (!TovaGlobal::getGiftHavePop() && !popupShown) {
            TovaGlobal::setGiftHavePop(true);
            popupShown = true;
            showGiftPanel();
        }
        return;
    }
    TovaGlobal::setGiftHavePop(false);
    giftTime = float(remaining);
    showGiftWait();
}

// Keys and parts are paired by index, so both arrays must keep the same order. The other two
// countdown labels are only shown and hidden, never written.
void KRResultUI::writeGiftTime() {
    const GiftClockText text = giftClockText(giftTime);
    const char* keys[] = {"giftTime0", "giftTime1", "giftTime2"};
    const std::string* parts[] = {&text.hours, &text.minutes, &text.seconds};
    for (int i = 0; i < 3; ++i)
        if (eng::Label* label = getLabelByKey(keys[i])) label->setString(*parts[i]);
}

void KRResultUI::showGiftWait() {
    for (const char* key : kCountdownLabels)
        if (eng::Label* label = getLabelByKey(key)) label->setVisible(true);
    if (eng::Sprite* timeUp = getSpriteByKey("giftTimeUp")) timeUp->setVisible(false);
    writeGiftTime();
    schedule([this](float dt) { tick(dt); }, kGiftTickInterval, kGiftTickKey);
}

void KRResultUI::tick(float dt) {
    giftTime -= dt;
    // Exactly 0 is still written as a time; the first value below 0 ends the countdown, so
    // writeGiftTime gets no negative value from here.
    if (giftTime < 0.f) {
        unschedule(kGiftTickKey);
        showGiftTimeUp();
        return;
    }
    writeGiftTime();
}

void KRResultUI::showGiftTimeUp() {
    for (const char* key : kCountdownLabels)
        if (eng::Label* label = getLabelByKey(key)) label->setVisible(false);
    if (eng::Sprite* timeUp = getSpriteByKey("giftTimeUp")) timeUp->setVisible(true);
}

void KRResultUI::refreshGiftTime() {
    bool ready = false;
    int remaining = 0;
    TovaGlobal::getGiftState(ready, remaining);
    auto* panel = dynamic_cast<KRGiftPanel*>(getChildByTag(kGiftPanelTag));
    if (ready) {
        showGiftTimeUp();
        if (panel) panel->showTimeUp();
        return;
    }
    // Only the value is replaced: a tick that is still scheduled goes on from it, which corrects
    // what the sum of frame times missed.
    giftTime = float(remaining);
    if (panel) panel->setSecondsLeft(giftTime);
}

void KRResultUI::showGiftPanel() {
    KRGiftPanel* panel = KRGiftPanel::create(giftRoleId, false);
    if (!panel) return;
    panel->setResultUI(this);
    panel->setSecondsLeft(giftTime);
    // refreshGiftTime finds an open panel by this tag. The role must already have been drawn by
    // initGiftLayer.
    panel->setTag(kGiftPanelTag);
    addChild(panel, kDialogZOrder);
}
