#pragma once
// The role list: a grid of role cards, four to a row, in a clipped band that scrolls vertically
// by dragging (and glides on release), over a dimmed screen; a switch for random-role mode and
// a count of the roles owned. Tapping a card selects an owned role or opens what unlocking it
// takes. While the list is open the music plays at a fifth of its volume.
#include <functional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/ClippingRectNode.h"
#include "roles/RoleInfo.h"
#include "ui/TovaEditorBaseLayer.h"

class KRSelectRole;

class KRSelectRolePanel : public TovaEditorBaseLayer {
public:
    // What a locked card opens: the buy dialog of a role sold for gold or credits, or the prompt
    // of the platform action that grants it. Those dialogs sell roles, a floor above the list, so
    // whoever opens the list hands in their makers; a maker left empty opens nothing.
    struct Dialogs {
        std::function<TovaEditorBaseLayer*(const RoleInfo& role)> buy;
        std::function<TovaEditorBaseLayer*(RoleTarget target)> prompt;  // Login, Shake, Challenge
        // Whether a child that tells the list something is a buy dialog: a sale, so the list
        // refreshes.
        std::function<bool(const TovaEditorBaseLayer* child)> isBuy;
    };

    static constexpr const char* kLayoutName = "SelectRolePanel.xml";
    static constexpr int kColumns = 4;
    static constexpr float kColumnStep = 135.f;
    static constexpr float kRowStep = 217.f;
    // x of the first column, from the screen centre.
    static constexpr float kFirstColumnOffset = -270.f;
    static constexpr int kClipZOrder = 30;
    static constexpr int kDimZOrder = -9999;
    // Taps that begin outside this rectangle, centred on the screen, close the list.
    static constexpr float kCentralWidth = 736.f;
    static constexpr float kCentralHeight = 550.f;
    // A release glides the list by this many times the last drag step, in kGlideSeconds.
    static constexpr float kGlideFactor = 20.f;
    static constexpr float kGlideSeconds = 0.5f;
    static constexpr float kListMusicVolume = 0.2f;
    static constexpr float kNormalMusicVolume = 1.0f;
    // Dialogs opened by the list lie above it.
    static constexpr int kDialogZOrder = 9999;

    static KRSelectRolePanel* create(Dialogs dialogs);

    explicit KRSelectRolePanel(Dialogs dialogs);
    ~KRSelectRolePanel() override;

    // Clip band, cards, dimming layer, then the random switch shown as stored.
    bool init() override;
    void initClipNode();
    // Reads the current role, rebuilds the cards, shows the count owned and tells the opener.
    void refresh();
    void initInfos();
    // Moves the selection mark to `id` and stores it as the current role (nothing when it
    // already is).
    void select(int id);
    // A card was tapped: select it when owned, otherwise open the buy dialog or the prompt of
    // its platform action. Ids not in the catalogue are ignored.
    void clickInfo(int id);
    void clickRandomBtn();
    void freshRandom();
    void animationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& movementId);

    void receiveMsgFromChild(TovaEditorBaseLayer* child, int message) override;
    void checkIsInMoveArea(eng::Vec2 point) override;
    void moveOffset(eng::Vec2 delta) override;
    void moveEnd(eng::Vec2 lastDelta) override;
    void stopMove() override;
    void clickInPanel() override;
    void clickOutPanel() override;
    void clickBtnBegan(eng::Node* button) override;

    // True when `worldPoint` lies in the visible band of the list (cards outside it are hidden
    // by the clip and take no taps).
    bool isInVisibleBand(eng::Vec2 worldPoint) const;

    const eng::Rect& getClipRect() const { return clipRect; }
    eng::ClippingRectNode* getClipNode() const { return clipNode; }
    eng::Node* getContent() const { return content; }
    const std::vector<KRSelectRole*>& getCards() const { return cards; }
    KRSelectRole* getCard(int roleId) const;
    eng::Vec2 getContentOrigin() const { return contentOrigin; }
    float getScrollMin() const { return scrollMin; }
    float getScrollMax() const { return scrollMax; }
    int getSelectedId() const { return selectedId; }

protected:
    eng::Rect clipRect;
    eng::ClippingRectNode* clipNode = nullptr;  // child of this panel
    eng::Node* content = nullptr;               // child of clipNode; holds the cards
    std::vector<KRSelectRole*> cards;           // children of content, in build order
    float topMargin = 100.f;
    float clipHeight = 420.f;
    eng::Vec2 contentOrigin;
    float scrollMin = 0.f;
    float scrollMax = 0.f;
    int selectedId = 0;

private:
    float clampScroll(float y) const;

    Dialogs dialogs;
    void removeCards();
};
