/*
 * Builds a role card from its layout and switches its animation, mark and price to match a
 * RoleInfo. create runs flushOnce to record how the layout looked and to add the animation, then
 * flush to show the role's state. select and unselect afterwards change only the movement and the
 * mark's picture. Taps and visibility questions go to the owner's callbacks.
 */
#include "roles/KRSelectRole.h"

#include <string>
#include <utility>

#include "engine/armature/Armature.h"

namespace {

const char* const kPlaceholder = "armature";
const char* const kGoldIcon = "gold";
const char* const kPXIcon = "PX";
const char* const kCostLabel = "cost";
const char* const kMark = "free";

const char* const kIdle = "AE_Role_Idle";
const char* const kOwned = "AE_Role_Yigou";
const char* const kLocked = "AE_Role_Weigou";

const char* const kSelectedFrame = "PX/Challenge_Select.png";
const char* const kPlayedFrame = "Select.png";
const char* const kNewFrame = "New.png";

}  // namespace

KRSelectRole* KRSelectRole::create(const RoleInfo& info, Owner panel) {
    auto* card = new KRSelectRole();
    card->panel = std::move(panel);
    card = eng::initAutoreleased(card);
    if (!card) return nullptr;
    card->roleId = info.id;
    // flushOnce has to come first: flush moves the price label and replaces the mark's picture,
    // and both are restored from what flushOnce recorded.
    card->flushOnce(info);
    card->flush(info);
    return card;
}

KRSelectRole::KRSelectRole() : TovaEditorBaseLayer(kLayoutName, PassThrough) {}

void KRSelectRole::flushOnce(const RoleInfo& role) {
    if (eng::Label* cost = getLabelByKey(kCostLabel)) costLayoutX = cost->getPositionX();
    if (eng::Sprite* mark = getSpriteByKey(kMark)) freeLayoutFrame = mark->getSpriteFrame();
    eng::Sprite* placeholder = getSpriteByKey(kPlaceholder);
    if (!placeholder || !placeholder->getParent()) return;
    placeholder->setVisible(false);
    roleArmature = eng::Armature::create(role.armature);
    if (!roleArmature) return;
    roleArmature->setPosition(placeholder->getPosition());
    // Taking the placeholder's parent and z-order keeps the animation at the depth the layout gave
    // it.
    placeholder->getParent()->addChild(roleArmature, placeholder->getLocalZOrder());
}

void KRSelectRole::flush(const RoleInfo& role) {
    // The copy is kept because unselect later reads used from it.
    info = role;
    // Everything optional is hidden first, so a card flushed again shows nothing left over from
    // its previous state.
    for (const char* key : {kPXIcon, kGoldIcon, kMark})
        if (eng::Sprite* sprite = getSpriteByKey(key)) sprite->setVisible(false);
    eng::Label* cost = getLabelByKey(kCostLabel);
    if (cost) cost->setVisible(false);

    if (info.owned) {
        playRole(kOwned);
        showMark(info.used ? kPlayedFrame : kNewFrame);
        return;
    }
    switch (info.target) {
        case RoleTarget::PXCredits:
        case RoleTarget::Gold: {
            const bool gold = info.target == RoleTarget::Gold;
            if (eng::Sprite* icon = getSpriteByKey(gold ? kGoldIcon : kPXIcon)) icon->setVisible(true);
            if (cost) {
                cost->setString(std::to_string(info.price));
                cost->setVisible(true);
                // A gold price of 1200 sits 7 units right of the layout position, while 999, or
                // any credit price, sits exactly on it. Adding to the recorded x keeps repeated
                // flushes from shifting the label further each time.
                const bool wide = gold && info.price >= kWidePriceFrom;
                cost->setPositionX(costLayoutX + (wide ? kWidePriceShift : 0.f));
            }
            break;
        }
        case RoleTarget::Login:
        case RoleTarget::Shake:
        case RoleTarget::Challenge:
            if (eng::Sprite* mark = getSpriteByKey(kMark)) {
                // An earlier showMark, select or unselect may have replaced the picture, so the
                // layout's own is put back.
                mark->setSpriteFrame(freeLayoutFrame.get());
                mark->setVisible(true);
            }
            break;
        case RoleTarget::Included:
        case RoleTarget::Free: break;  // owned from the start
    }
    playRole(kLocked);
}

// Changes the picture but not the visibility: the mark shows because flush already made it visible
// for an owned role.
void KRSelectRole::select() {
    playRole(kIdle);
    if (eng::Sprite* mark = getSpriteByKey(kMark)) mark->setSpriteFrame(kSelectedFrame);
}

void KRSelectRole::unselect() {
    playRole(kOwned);
    if (eng::Sprite* mark = getSpriteByKey(kMark)) mark->setSpriteFrame(info.used ? kPlayedFrame : kNewFrame);
}

void KRSelectRole::clickInPanel() {
    if (panel.tapped) panel.tapped(roleId);
}

bool KRSelectRole::onTouchBegan(eng::Touch* touch) {
    // A card scrolled out of the band still exists behind the clip, so its touch is refused here
    // before the base class can take it.
    if (panel.shows && !panel.shows(touch->getLocation())) return false;
    return TovaEditorBaseLayer::onTouchBegan(touch);
}

void KRSelectRole::playRole(const char* movement) {
    if (roleArmature) roleArmature->getAnimation()->play(movement);
}

void KRSelectRole::showMark(const char* frameName) {
    if (eng::Sprite* mark = getSpriteByKey(kMark)) {
        mark->setSpriteFrame(frameName);
        mark->setVisible(true);
    }
}
