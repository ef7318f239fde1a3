#pragma once
// One card of the role list: the role's animation and either its mark (selected, owned, new)
// or what unlocking it takes (a gold or credit price, or the platform action that grants it).
// A tap on the card goes to the list.
#include <functional>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/textures/SpriteFrame.h"
#include "roles/RoleInfo.h"
#include "ui/TovaEditorBaseLayer.h"

class KRSelectRole : public TovaEditorBaseLayer {
public:
    // The owning list as a card knows it: what the card asks of the list (KRSelectRolePanel
    // hands these in).
    struct Owner {
        std::function<void(int roleId)> tapped;  // the card was tapped
        // True when `worldPoint` lies in the visible band of the list.
        std::function<bool(eng::Vec2 worldPoint)> shows;
    };

    static constexpr const char* kLayoutName = "Hero.xml";
    // Gold prices of four digits sit this much further right.
    static constexpr float kWidePriceShift = 7.f;
    static constexpr int kWidePriceFrom = 1000;

    // A card for `info` in the list `panel` (which may be set later; a card on no list takes
    // every touch and tells nobody of taps).
    static KRSelectRole* create(const RoleInfo& info, Owner panel = {});

    KRSelectRole();

    // Puts the role's animation where the layout's placeholder is.
    void flushOnce(const RoleInfo& info);
    // Shows the mark or the unlock of `info`.
    void flush(const RoleInfo& info);
    void select();
    void unselect();
    void clickInPanel() override;
    // Touches outside the list's visible band are not the card's.
    bool onTouchBegan(eng::Touch* touch) override;

    void setPanel(Owner owner) { panel = std::move(owner); }
    int getRoleId() const { return roleId; }
    eng::Armature* getRoleArmature() const { return roleArmature; }
    const RoleInfo& getInfo() const { return info; }

protected:
    Owner panel;  // the owning list (an ancestor)
    int roleId = 0;
    eng::Armature* roleArmature = nullptr;  // in the placeholder's parent; null when it could not be made
    RoleInfo info;

private:
    void playRole(const char* movement);
    void showMark(const char* frameName);

    float costLayoutX = 0.f;                 // the price label's x as laid out
    eng::RefPtr<eng::SpriteFrame> freeLayoutFrame;  // the mark picture as laid out
};
