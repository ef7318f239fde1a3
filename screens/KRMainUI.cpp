/*
 * Runs the main menu: it binds the layout's buttons to click handlers, slides the groups in, fills
 * in the figures and reacts to platform and game events. Many events end in the same handlers as
 * the buttons, and closed child panels report through receiveMsgFromChild so that the matching
 * part is refreshed. The menu is left in two ways: clickStartBtn slides it out and then starts the
 * run, while goHome closes it and asks the scene for home again. Both remove the listeners and set
 * leaving before they hand over to the scene.
 */
#include "screens/KRMainUI.h"

#include <initializer_list>
#include <string>

#include "app/KRActionPresets.h"
#include "events/KREventNames.h"
#include "app/KRSceneFlow.h"
#include "app/KRGlobal.h"
#include "app/TovaGlobal.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "offers/KRGoldDesc.h"
#include "offers/KRNullPX.h"
#include "offers/KRPXLoginOrSignin.h"
#include "offers/KRRoleListDialogs.h"
#include "offers/KRSetting.h"
#include "platform/KRIosAndroid.h"
#include "roles/KRSelectRolePanel.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "events/KREventPayloads.h"
#include "screens/KRPushNotice.h"
#include "screens/KRScreenPlatform.h"
#include "screens/KRSocialEntries.h"

namespace {

KRIosAndroid* platform() { return KRIosAndroid::GetInstance(); }

// This helper and the two below accept null, so a layout lookup that finds nothing can be passed
// straight in.
void setShown(eng::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void scaleBy(eng::Node* node, float factor) {
    if (node) node->setScale(node->getScaleX() * factor, node->getScaleY() * factor);
}

void moveBy(eng::Node* node, eng::Vec2 delta) {
    if (node) node->setPosition(node->getPosition() + delta);
}

}  // namespace

KRMainUI* KRMainUI::create() { return eng::makeAutoreleased<KRMainUI>(); }

KRMainUI::KRMainUI() : TovaEditorBaseLayer(kLayoutName, PassThrough) {
    onButton("PXBtn", [this] { clickPXBtn(); });
    onButton("rankBtn", [this] { clickRankBtn(); });
    onButton("settingBtn", [this] { clickSettingBtn(); });
    onButton("startBtn", [this] { clickStartBtn(); });
    onButton("challengeBtn", [this] { clickChallengeBtn(); });
    onButton("showPX", [this] { clickShowPXBtn(); });
    onButton("showGold", [this] { clickShowGoldBtn(); });
    // Both role buttons open the same panel, but hideQiPao hides only the first, so the second
    // remains as a way in.
    for (const char* key : {"roleBtn", "roleBtn2"}) onButton(key, [this] { clickRoleBtn(); });
}

KRMainUI::~KRMainUI() {
    // The listeners hold a bare pointer to this menu, so they must be gone before it is.
    removeListenEvent();
    // A menu replaced by a new one leaves the music to it.
    if (!replaced) TovaSound::stopBackGroundSound();
}

bool KRMainUI::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    TovaSound::playMusic(MUSIC_MAIN);
    addListenEvent();
    flushOnce();
    refresh();
    // Comes after flushOnce, which sets the groups' positions; the adaptation touches single
    // nodes, not the groups.
    if (winSize.width < kNarrowWidth) adaptNarrowScreen();
    for (eng::Node* node : std::initializer_list<eng::Node*>{getBtnByKey("roleBtn"), getSpriteByKey("roleText")})
        if (eng::Action* pulse = getOkBtnAction(node)) node->runAction(pulse);
    return true;
}

// ---- Entrance, exit, figures ----

void KRMainUI::slideGroup(const char* key, eng::Vec2 from, eng::Action* (*move)(eng::Node*)) {
    // Puts the group at its starting offset and runs the preset's action towards its place. The
    // action is built for the group but run by the menu. A key the layout doesn't have is skipped.
    eng::Node* group = getLayerByKey(key);
    if (!group) return;
    group->setPosition(from);
    if (eng::Action* action = move(group)) runAction(action);
}

// The groups start kSlideDistance off on their own side and move the opposite way: layerRight
// starts at positive x and moves left.
void KRMainUI::flushOnce() {
    slideGroup("layerRight", eng::Vec2(kSlideDistance, 0.f), getLeftAction);
    slideGroup("layerUp", eng::Vec2(0.f, kSlideDistance), getDownAction);
    slideGroup("layerDown", eng::Vec2(0.f, -kSlideDistance), getUpAction);
    slideGroup("layerLeft", eng::Vec2(-kSlideDistance, 0.f), getRightAction);
    TovaSound::playSound(SOUND_UISLIDE);
    setShown(getSpriteByKey("challengeBack"), false);
    if (eng::Label* best = getLabelByKey("bestScore")) best->setString(std::to_string(KRGlobal::getUserBestScore()));
}

// The mirror of flushOnce: layerRight, which came in moving left, goes out moving right. It only
// starts the actions; a caller that needs the groups gone must wait, as clickStartBtn does.
void KRMainUI::out() {
    struct Exit {
        const char* key;
        eng::Action* (*move)(eng::Node*);
    };
    for (const Exit& exit : {Exit{"layerLeft", getLeftAction}, Exit{"layerRight", getRightAction},
                             Exit{"layerDown", getDownAction}, Exit{"layerUp", getUpAction}}) {
        if (eng::Node* group = getLayerByKey(exit.key))
            if (eng::Action* action = exit.move(group)) runAction(action);
    }
    TovaSound::playSound(SOUND_UISLIDE);
}

// Used on entry and again when the user centre closes, since a login there can change the role,
// the credit and the markers together.
void KRMainUI::refresh() {
    refreshAboutRank();
    refreshAboutChallenge();
    refreshAboutRole();
    refreshPXAndGold();
}

void KRMainUI::refreshAboutRank() { refreshRankMarkers(this); }

void KRMainUI::refreshAboutChallenge() { refreshChallengeMarker(this); }

void KRMainUI::refreshAboutRole() {
    // Without a login there is no role to grant and no event is sent. With one, haveLogin runs
    // before the event, so its listeners act on the updated state.
    if (!platform()->PXIsAccountLoggin()) return;
    TovaRole::haveLogin();
    TovaGlobal::dispatchChangeRoleEvent();
}

void KRMainUI::refreshPX(int value) {
    // Zero means "ask the platform", which is how refreshPXAndGold calls it. A credit event that
    // carries 0 therefore also leads to a fresh query instead of being shown as it is.
    if (value == 0) value = platform()->PXGetCurrentCredit();
    if (eng::Label* label = getLabelByKey("PX")) label->setString(std::to_string(shownCredit(value)));
}

void KRMainUI::refreshGold() {
    if (eng::Label* label = getLabelByKey("gold")) label->setString(std::to_string(TovaGlobal::getGold()));
}

void KRMainUI::refreshPXAndGold() {
    refreshPX(0);
    refreshGold();
}

// Works on the current scale and position, so it must run once per menu: a second call would
// multiply by kNarrowScale again and shift the nodes further.
void KRMainUI::adaptNarrowScreen() {
    for (eng::Node* node : std::initializer_list<eng::Node*>{
             getBtnByKey("showGold"), getBtnByKey("showPX"), getLabelByKey("PX"), getLabelByKey("gold"),
             getBtnByKey("PXBtn"), getSpriteByKey("pxBtnPg"), getBtnByKey("rankBtn"), getBtnByKey("challengeBtn"),
             getSpriteByKey("best"), getLabelByKey("bestScore"), getBtnByKey("startBtn"), getBtnByKey("settingBtn"),
             getArmatureByKey("logo")})
        scaleBy(node, kNarrowScale);
    moveBy(getArmatureByKey("logo"), eng::Vec2(0.f, 30.f));
    moveBy(getBtnByKey("PXBtn"), eng::Vec2(5.f, 7.f));
    moveBy(getSpriteByKey("pxBtnPg"), eng::Vec2(5.f, 7.f));
    // The two back sprites are shifted with their buttons but not scaled. A node at x = 300 ends
    // at 290.
    for (eng::Node* node : std::initializer_list<eng::Node*>{getBtnByKey("rankBtn"), getSpriteByKey("rankBack"),
                                                             getBtnByKey("challengeBtn"),
                                                             getSpriteByKey("challengeBack"), getBtnByKey("settingBtn")})
        moveBy(node, eng::Vec2(-10.f, 0.f));
}

// ---- Buttons ----

void KRMainUI::clickRoleBtn() {
    if (KRSelectRolePanel* panel = KRSelectRolePanel::create(KRRoleListDialogs::make()))
        addChild(panel, kDialogZOrder);
    // Runs even if the panel couldn't be made, so the first click ends the prompt either way.
    hideQiPao();
}

void KRMainUI::hideQiPao() {
    setShown(getBtnByKey("roleBtn"), false);
    setShown(getSpriteByKey("roleText"), false);
}

// Besides the button, this serves the open-rank event, the reopening after a login change and the
// menu maker when home asks for the ranking.
void KRMainUI::clickRankBtn() { KRSocialEntries::openRankPanel(this); }

void KRMainUI::clickChallengeBtn() { openChallengeOrLogin(this, kDialogZOrder); }

void KRMainUI::clickSettingBtn() {
    if (KRSetting* settings = KRSetting::create()) addChild(settings, kDialogZOrder);
}

void KRMainUI::clickShowPXBtn() {
    if (KRNullPX* dialog = KRNullPX::create()) addChild(dialog, kDialogZOrder);
}

void KRMainUI::clickShowGoldBtn() {
    if (KRGoldDesc* dialog = KRGoldDesc::create()) addChild(dialog, kDialogZOrder);
}

void KRMainUI::clickPXBtn() { platform()->PXShowUserCenter(); }

void KRMainUI::clickPXNearBtn() { platform()->PXShowLBSLayer(2); }

void KRMainUI::clickPXShakeBtn() { platform()->PXShowLBSLayer(2); }

// The leaving flag swallows a second tap, or a start event, during the slide. The listeners go
// first, so no event can open a panel over the departing menu, and the delay gives the groups time
// to slide out before the scene starts the run.
void KRMainUI::clickStartBtn() {
    if (leaving) return;
    leaving = true;
    removeListenEvent();
    out();
    runAction(eng::Sequence::create({eng::DelayTime::create(kSlideSeconds), eng::CallFunc::create([this] {
                                         if (gameScene) gameScene->start();
                                     })}));
}

// Shows the wait layer's count one up until the record arrives. The closing event is sent on
// failure too, with the same id, or the wait would stay open. The captured reference keeps the
// menu alive until the answer, even if it has been replaced meanwhile.
void KRMainUI::openChanllengID(int challengeId) {
    TovaGlobal::dispatchAddWaitReturnEvent(kChallengeRecordWait);
    eng::RefPtr<KRMainUI> self(this);
    platform()->PXAsyncGetChallengeRecord(challengeId, [self](bool ok, const ChallengeRecordInfo& record) {
        if (ok) KRSocialEntries::openChallengeRecord(self.get(), record);
        TovaGlobal::dispatchAddHaveReturnEvent(kChallengeRecordWait);
    });
}

// The child's type decides what is refreshed. The role panel also renews credit and gold, the
// ranking and challenge panels only their markers; other children change nothing.
void KRMainUI::receiveMsgFromChild(TovaEditorBaseLayer* child, int) {
    if (dynamic_cast<KRSelectRolePanel*>(child)) {
        refreshAboutRole();
        refreshPXAndGold();
    } else if (KRSocialEntries::isRankPanel(child)) {
        refreshAboutRank();
    } else if (KRSocialEntries::isChallengePanel(child) || KRSocialEntries::isChallengeRecordDialog(child)) {
        refreshAboutChallenge();
    }
}

void KRMainUI::clickBtnBegan(eng::Node* button) {
    // roleBtn2 is left out of the touch animation; its click still works.
    if (button && button->getName() != "roleBtn2") getBtnTouchAction(button);
}

void KRMainUI::clickBtnCancelled(eng::Node*) {}

// ---- Events ----

void KRMainUI::addListenEvent() {
    // A second call while listeners are registered does nothing, so an event isn't handled twice.
    if (!listeners.empty()) return;
    listeners.add(TovaGlobal::s_openChallengePanelEvent, [this](eng::EventCustom*) { clickChallengeBtn(); });
    listeners.add(TovaGlobal::s_challengeEvent, [this](eng::EventCustom*) { clickStartBtn(); });
    listeners.add(kEventPXAcceptMission, [this](eng::EventCustom*) { clickStartBtn(); });
    // Captures no menu, as the page opened depends only on the value the event carries.
    listeners.add(TovaGlobal::s_openPXEvent, [](eng::EventCustom* event) { openPXPage(TovaGlobal::eventValue(event)); });
    listeners.add(TovaGlobal::s_openPXShakeEvent, [this](eng::EventCustom*) { clickPXShakeBtn(); });
    listeners.add(TovaGlobal::s_openRankPanelEvent, [this](eng::EventCustom*) { clickRankBtn(); });
    listeners.add(TovaGlobal::s_openPXNearEvent, [this](eng::EventCustom*) { clickPXNearBtn(); });
    listeners.add(kEventClosePXUserCenter, [this](eng::EventCustom*) {
        refresh();
        if (platform()->PXIsAccountLoggin()) TovaGlobal::setPaperLevel1Finish();
    });
    listeners.add(kEventCloseLBSByChallenge,
                  [this](eng::EventCustom* event) { invitePlayerFromNearby(this, intPayload(event)); });
    listeners.add(kEventPXShakeFindUser, [](eng::EventCustom*) {
        TovaRole::haveShake();
        TovaGlobal::dispatchChangeRoleEvent();
    });
    listeners.add(kEventPXCreditChange, [this](eng::EventCustom* event) {
        const int credit = intPayload(event);
        eng::log("%s: px %d", "receive even CreditChange", credit);
        refreshPX(credit);
    });
    listeners.add(kEventPushReceive, [this](eng::EventCustom* event) { onPushReceive(event); });
    listeners.add(kEventLoginStateChanged, [this](eng::EventCustom*) { onLoginStateChanged(); });
}

void KRMainUI::removeListenEvent() { listeners.removeAll(); }

// A Top notice reopens home with the ranking, a Challenge notice with its id; other kinds are only
// logged and leave this menu as it is.
void KRMainUI::onPushReceive(const eng::EventCustom* event) {
    const KRPushNotice notice = KRPushNotice::fromEvent(event);
    switch (notice.kind) {
        case KRPushNotice::Kind::Top: goHome(true, false, 0); break;
        case KRPushNotice::Kind::Challenge: goHome(false, true, notice.challengeId); break;
        default: notice.logIgnored(); break;
    }
}

void KRMainUI::goHome(bool openRank, bool openChallenge, int challengeId) {
    // Checked before anything changes, so a menu without a scene keeps its listeners and goes on
    // working.
    if (!gameScene) return;
    eng::RefPtr<KRMainUI> self(this);  // the scene may let go of this menu
    removeListenEvent();
    leaving = true;
    // Must be set before close, because the destructor reads it to decide whether to stop the
    // music. self keeps this object, and so gameScene, valid through close and the call to home.
    replaced = true;
    close();
    gameScene->home(openRank, openChallenge, challengeId);
}

// Matters only while a ranking panel is open: it is closed because it was opened under the earlier
// login state, and opened anew if the platform offers the ranking now.
void KRMainUI::onLoginStateChanged() {
    TovaEditorBaseLayer* panel = KRSocialEntries::findRankPanel(this);
    if (!panel) return;
    panel->close();
    if (platform()->PXIsRankingOpened()) clickRankBtn();
}
