/*
 * Shows the role cards in a clipped, scrolling node and turns taps into a role change or a dialog.
 * refresh reads the current role and rebuilds the cards, both at opening and after a sale. Each
 * card gets callbacks into this panel, so its taps arrive in clickInfo. Dragging, gliding and
 * clamping all act on the y of the content node, within limits that initInfos works out from the
 * number of roles.
 */
#include "roles/KRSelectRolePanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/KRActionPresets.h"
#include "app/KRGameHelper.h"
#include "app/TovaGlobal.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "roles/KRSelectRole.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"

namespace {

const char* const kCloseBtn = "closeBtn";
const char* const kRandomBtn = "randomBtn";
const char* const kNumLabel = "num";
const char* const kRandomArmature = "randomArmature";

// The random switch: turning on and off, then standing on and off.
const char* const kRandomOff = "Random_01";
const char* const kRandomOn = "Random_02";
const char* const kRandomTurnOff = "Random_03";
const char* const kRandomTurnOn = "Random_04";

}  // namespace

KRSelectRolePanel* KRSelectRolePanel::create(Dialogs dialogs) {
    return eng::initAutoreleased(new KRSelectRolePanel(std::move(dialogs)));
}

KRSelectRolePanel::KRSelectRolePanel(Dialogs makers)
    : TovaEditorBaseLayer(kLayoutName, SwallowAll), dialogs(std::move(makers)) {
    eng::AudioEngine::instance().setMusicVolume(kListMusicVolume);
    onButton(kCloseBtn, [this] { close(); });
    onButton(kRandomBtn, [this] { clickRandomBtn(); });
}

KRSelectRolePanel::~KRSelectRolePanel() {
    // The switch animation outlives this body by a moment: it must not call back into it.
    auto it = armatures.find(kRandomArmature);
    // The find goes through the panel's own table of animations, so a layout without the switch
    // simply skips this step.
    if (it != armatures.end()) it->second->getAnimation()->setMovementEventCallFunc(nullptr);
    eng::AudioEngine::instance().setMusicVolume(kNormalMusicVolume);
}

bool KRSelectRolePanel::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    // The content node must exist before refresh, because initInfos builds no cards without it.
    initClipNode();
    refresh();
    // The layer is twice the screen height and starts half a screen below it: on a height of 640
    // it covers y from -320 to 960.
    auto* dim = eng::LayerColor::create(eng::Color4B(40, 40, 40, 153), winSize.width, winSize.height * 2.f);
    dim->setPosition(0.f, -winSize.height / 2.f);
    addChild(dim, kDimZOrder);
    if (eng::Armature* random = getArmatureByKey(kRandomArmature)) {
        // Set before freshRandom starts a turning movement, whose completion this handler needs to
        // see.
        random->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType type, const std::string& id) { animationEvent(a, type, id); });
    }
    freshRandom();
    return true;
}

void KRSelectRolePanel::initClipNode() {
    // With a height of 960 the band runs from y 440 up to 860, leaving the top margin of 100 free.
    clipRect = eng::Rect(0.f, winSize.height - topMargin - clipHeight, winSize.width, clipHeight);
    clipNode = eng::ClippingRectNode::create(clipRect);
    addChild(clipNode, kClipZOrder);
    content = eng::Node::create();
    clipNode->addChild(content);
    contentOrigin = content->getPosition();
}

void KRSelectRolePanel::refresh() {
    // Read before the cards are rebuilt, since initInfos marks the card that has this id.
    selectedId = TovaRole::getCurIndex();
    initInfos();
    if (eng::Label* num = getLabelByKey(kNumLabel)) num->setString(std::to_string(TovaRole::getHaveGetRoleNum()));
    sendMsgToParent(0);
}

// cards holds plain pointers to children of content, so the nodes and the list must be emptied
// together or getCard would return removed cards.
void KRSelectRolePanel::removeCards() {
    for (KRSelectRole* card : cards) card->removeFromParent();
    cards.clear();
}

void KRSelectRolePanel::initInfos() {
    removeCards();
    if (!content) return;
    int i = 0;
    int catalogueIndex = 0;
    const KRSelectRole::Owner owner{[this](int id) { clickInfo(id); },
                                    [this](eng::Vec2 point) { return isInVisibleBand(point); }};
    for (const RoleInfo& role : TovaRole::getRoles()) {
        KRSelectRole* card = KRSelectRole::create(role, owner);
        if (card) {
            // The sixth role (i = 5) falls in column 1 of row 1: 135 left of the centre, and 534
            // below the top (100 + 217 + 217).
            card->setPosition(winSize.width / 2.f + kFirstColumnOffset + float(i % kColumns) * kColumnStep,
                              winSize.height - topMargin - kRowStep - float(i / kColumns) * kRowStep);
            content->addChild(card, -catalogueIndex);  // earlier cards lie on top
            cards.push_back(card);
            if (role.id == selectedId) card->select();
        }
        // Counts a role even when its card could not be made, which leaves a gap and keeps the
        // later cards in their places.
        ++i;
        ++catalogueIndex;
    }
    // Ten roles make three rows: 3 * 217 less 0.8 * 420 gives a scrollMax of 315. Three roles give
    // 217 - 336, which is raised to 0. The content keeps its scroll position across a rebuild.
    if (!cards.empty()) {
        scrollMin = 0.f;
        // A short list cannot scroll at all.
        scrollMax = std::max(scrollMin, float(i / kColumns + 1) * kRowStep - 0.8f * clipHeight);
    }
}

KRSelectRole* KRSelectRolePanel::getCard(int roleId) const {
    for (KRSelectRole* card : cards)
        if (card->getRoleId() == roleId) return card;
    return nullptr;
}

// Does not check ownership; clickInfo does that before calling. The id is stored even when no card
// exists for it.
void KRSelectRolePanel::select(int id) {
    if (id == selectedId) return;
    if (KRSelectRole* old = getCard(selectedId)) old->unselect();
    if (KRSelectRole* card = getCard(id)) card->select();
    selectedId = id;
    TovaRole::setIsNewSelect(true);
    TovaRole::saveCurIndex(id);
}

void KRSelectRolePanel::clickInfo(int id) {
    const RoleInfo* role = TovaRole::getRoleInfo(id);
    if (!role) {
        eng::log("role %d is not in the catalogue", id);
        return;
    }
    const std::string& sound = KRGameHelper::isChineseLanguage() ? role->openSoundCn : role->openSoundEn;
    TovaSound::playSound("SoundFiles/" + sound, false);
    if (role->owned) {
        // The new role is stored before the parent and the role-change listeners are told, so they
        // can already read it. Tapping the role already selected stores nothing but still notifies
        // both.
        select(id);
        sendMsgToParent(0);
        TovaGlobal::dispatchChangeRoleEvent();
        return;
    }
    eng::Node* dialog = nullptr;
    switch (role->target) {
        case RoleTarget::PXCredits:
        case RoleTarget::Gold:
            if (dialogs.buy) dialog = dialogs.buy(*role);
            break;
        case RoleTarget::Login:
        case RoleTarget::Shake:
        case RoleTarget::Challenge:
            if (dialogs.prompt) dialog = dialogs.prompt(role->target);
            break;
        case RoleTarget::Included:
        case RoleTarget::Free: break;  // always owned
    }
    // The dialog becomes a child of this panel, and a sale it reports comes back through
    // receiveMsgFromChild.
    if (dialog) addChild(dialog, kDialogZOrder);
}

void KRSelectRolePanel::clickRandomBtn() {
    TovaGlobal::setRandomRole(!TovaGlobal::isRandomRole());
    freshRandom();
}

// Plays the turning movement for the stored mode, at opening as well as after a tap;
// animationEvent then moves on to the standing one.
void KRSelectRolePanel::freshRandom() {
    if (eng::Armature* random = getArmatureByKey(kRandomArmature))
        random->getAnimation()->play(TovaGlobal::isRandomRole() ? kRandomTurnOn : kRandomTurnOff);
}

void KRSelectRolePanel::animationEvent(eng::Armature* armature, eng::MovementEventType type,
                                       const std::string& movementId) {
    // Only the end of a turning movement starts another one. The standing movements match neither
    // name below, so the chain stops there.
    if (!armature || type != eng::MovementEventType::Complete) return;
    if (movementId == kRandomTurnOff) armature->getAnimation()->play(kRandomOff);
    else if (movementId == kRandomTurnOn) armature->getAnimation()->play(kRandomOn);
}

void KRSelectRolePanel::receiveMsgFromChild(TovaEditorBaseLayer* child, int) {
    // Messages from other children are ignored, as are all of them when no isBuy was given.
    if (dialogs.isBuy && dialogs.isBuy(child)) refresh();
}

bool KRSelectRolePanel::isInVisibleBand(eng::Vec2 worldPoint) const {
    // The point is converted because clipRect is in the clip node's own coordinates, not the
    // world's.
    return isVisible() && clipNode && clipRect.containsPoint(clipNode->convertToNodeSpace(worldPoint));
}

void KRSelectRolePanel::checkIsInMoveArea(eng::Vec2 point) { canMove = isInVisibleBand(point); }

// std::clamp needs scrollMin <= scrollMax, which the initial zeros and the std::max in initInfos
// ensure.
float KRSelectRolePanel::clampScroll(float y) const { return std::clamp(y, scrollMin, scrollMax); }

void KRSelectRolePanel::moveOffset(eng::Vec2 delta) {
    if (content) content->setPositionY(clampScroll(content->getPositionY() + delta.y));
}

void KRSelectRolePanel::moveEnd(eng::Vec2 lastDelta) {
    if (!content) return;
    // A last drag step of 10 aims 200 further on. The target is clamped before the move starts, so
    // the glide ends at the edge of the list rather than past it.
    const eng::Vec2 target(content->getPositionX(), clampScroll(content->getPositionY() + kGlideFactor * lastDelta.y));
    content->runAction(eng::EaseSineOut::create(eng::MoveTo::create(kGlideSeconds, target)));
}

void KRSelectRolePanel::stopMove() {
    // A glide still running would go on setting the position and work against a new drag.
    if (content) content->stopAllActions();
}

void KRSelectRolePanel::clickInPanel() {
    const eng::Rect central(winSize.width / 2.f - kCentralWidth / 2.f, winSize.height / 2.f - kCentralHeight / 2.f,
                            kCentralWidth, kCentralHeight);
    // The start of the touch decides, not its end. On a 1136 by 640 screen the rectangle spans x
    // 200 to 936 and y 45 to 595.
    if (!central.containsPoint(touchStart)) close();
}

// On screens wider than the layout a tap can miss the layout's rectangle; it is then outside the
// central rectangle too.
void KRSelectRolePanel::clickOutPanel() { clickInPanel(); }

void KRSelectRolePanel::clickBtnBegan(eng::Node* button) {
    // No action for this button means no press effect.
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
