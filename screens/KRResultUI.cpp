/*
 * Shows the outcome of a finished run and leads on to the next run, the main menu or a panel. init
 * fills in the figures and score effects, commits the score, registers the listeners, places the
 * task card, fits the layout to the screen width and starts the entrance. Later, buttons, platform
 * events and messages from child panels meet in the same refresh and click methods. The two ways
 * out, leave for play again and home and onPushReceive for a push, share the `leaving` flag, so
 * the scene is asked for one follow-up only.
 */
#include "screens/KRResultUI.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "ads/KRADSHelper.h"
#include "app/KRActionPresets.h"
#include "events/KREventNames.h"
#include "app/KRGameHelper.h"
#include "app/KRSceneFlow.h"
#include "app/KRGlobal.h"
#include "app/KRRandom.h"
#include "app/TovaGlobal.h"
#include "app/TovaKit.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "offers/KRGiftPanel.h"
#include "offers/KRGoldDesc.h"
#include "offers/KRNullPX.h"
#include "offers/KRPXLoginOrSignin.h"
#include "offers/KRPXLoginOrSignin2.h"
#include "offers/KRPromptDlg.h"
#include "offers/KRRoleListDialogs.h"
#include "platform/KRIosAndroid.h"
#include "roles/KRSelectRolePanel.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "events/KREventPayloads.h"
#include "screens/KROfferCardEntries.h"
#include "screens/KRPushNotice.h"
#include "screens/KRScreenPlatform.h"
#include "screens/KRSocialEntries.h"

namespace {

KRIosAndroid* platform() { return KRIosAndroid::GetInstance(); }

void setShown(eng::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void scaleBy(eng::Node* node, float factor) {
    if (node) node->setScale(node->getScaleX() * factor, node->getScaleY() * factor);
}

void moveBy(eng::Node* node, eng::Vec2 delta) {
    if (node) node->setPosition(node->getPosition() + delta);
}

// The bottom-left corner of a centred picture, in its parent's space.
eng::Vec2 bottomLeftOf(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->getPosition() - eng::Vec2(size.width * node->getScaleX(), size.height * node->getScaleY()) * 0.5f;
}

// Where the new-record fireworks go off, from the new-record headline.
const eng::Vec2 kFireworkOffsets[] = {{-250.f, 30.f}, {-200.f, 10.f}, {300.f, 30.f}, {200.f, 10.f}};
constexpr float kFireworkInterval = 0.2f;

}  // namespace

KRResultUI* KRResultUI::create() { return eng::makeAutoreleased<KRResultUI>(); }

KRResultUI::KRResultUI() : TovaEditorBaseLayer(kLayoutName, PassThrough) {
    onButton("PXBtn", [this] { clickPXBtn(); });
    onButton("rankBtn", [this] { clickRankBtn(); });
    onButton("restartBtn", [this] { clickRestartBtn(); });
    onButton("homeBtn", [this] { clickHomeBtn(); });
    // Despite its key, homeBtn2 opens the role panel like roleBtn does; homeBtn is the one that
    // leaves for the menu.
    for (const char* key : {"homeBtn2", "roleBtn"}) onButton(key, [this] { clickRoleBtn(); });
    onButton("challengeBtn", [this] { clickChallengeBtn(); });
    onButton("showPX", [this] { clickShowPXBtn(); });
    onButton("showGold", [this] { clickShowGoldBtn(); });
    for (const char* key : {"giftBtn", kGiftBoxKey}) onButton(key, [this] { showGiftPanel(); });
}

KRResultUI::~KRResultUI() {
    removeListenEvent();
    stopScoreSound();
}

// The count's closing call, which normally stops the sound, is an action of this screen. When the
// screen goes before the count is over, the sound has to be stopped here.
void KRResultUI::cleanup() {
    stopScoreSound();
    TovaEditorBaseLayer::cleanup();
}

// -1 means that no score sound is playing. Resetting the id makes repeated calls harmless, which
// matters because the end of the count, cleanup and the destructor all come here.
void KRResultUI::stopScoreSound() {
    if (scoreSoundId == -1) return;
    TovaSound::stopSound(scoreSoundId);
    scoreSoundId = -1;
}

// The state is a function-local static, so it is shared by successive result screens and lasts
// until the process ends.
KRResultUI::ProcessState& KRResultUI::processState() {
    static ProcessState state;
    return state;
}

bool KRResultUI::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    // The order matters here: flushOnce reads the stored best score before commitGameScore runs,
    // so a record is judged against the best from before this commit.
    flushOnce();
    refresh();
    commitGameScore();
    addListenEvent();
    hideUnusedNodes();
    initGiftLayer();
    // The task card must exist before adaptToScreenWidth, which may move it. dropIn comes after
    // both because it starts from the adapted positions; the narrow layout sets the panel's
    // position outright and would wipe out an earlier offset.
    placeTaskCard();
    eng::log("%.2f,%.2f", double(winSize.width), double(winSize.height));
    adaptToScreenWidth();
    dropIn();
    for (eng::Node* node : std::initializer_list<eng::Node*>{getBtnByKey("roleBtn"), getSpriteByKey("roleContent")})
        if (eng::Action* pulse = getOkBtnAction(node)) node->runAction(pulse);
    in();
    return true;
}

// ---- Score count and record effects ----

void KRResultUI::flushOnce() {
    const int score = KRGlobal::getGameScore();
    const int best = KRGlobal::getUserBestScore();
    // The best score already includes this run, while the score label starts at 0 and counts up.
    if (eng::Label* label = getLabelByKey("bestScore")) label->setString(std::to_string(std::max(score, best)));
    if (eng::Label* label = getLabelByKey("score")) label->setString("0");
    float duration = 0.f;
    if (score > 0) {
        // One second per 60 points, held between 0.5 and 2 seconds: 12 points take 0.5 s, 90 take
        // 1.5 s and 600 take 2 s. A score of 0 skips the count and leaves the duration at 0.
        duration = std::clamp(float(score) / 60.f, 0.5f, 2.0f);
        startScoreCount(score, duration);
    }
    showRecordEffects(score, best, duration);
    setShown(getSpriteByKey("challengeBack"), false);
}

void KRResultUI::startScoreCount(int score, float duration) {
    // The number of steps is the score itself up to 120, so a small score is not split into more
    // steps than it has points. The sound starts only when there is a count action, since the
    // sequence below is what ends it.
    eng::Action* count = TovaKit::changeIntSmooth(0, score, std::min(score, 120), duration, getLabelByKey("score"));
    if (!count) return;
    scoreSoundId = TovaSound::playSound(SOUND_SCORE, true);
    runAction(eng::Sequence::create({count, eng::CallFunc::create([this] { stopScoreSound(); })}));
}

void KRResultUI::showRecordEffects(int score, int best, float delay) {
    eng::Armature* record = getArmatureByKey("record");
    eng::Sprite* newRecordLogo = getSpriteByKey("newRecordLogo");
    // Equalling the best is not a record: 50 against 50 gets the aura, 51 against 50 the crown and
    // the fireworks.
    if (score <= best) {
        if (record) record->getAnimation()->play("AE_aura");
        setShown(newRecordLogo, false);
        return;
    }
    setShown(getSpriteByKey("logoBg"), false);
    if (record) record->getAnimation()->play("AE_crown");
    setShown(getSpriteByKey("overLogo"), false);
    // The headline picture stays hidden even for a record. It serves as a marker whose parent,
    // position and z-order place the animated effects.
    setShown(newRecordLogo, false);
    if (!newRecordLogo || !newRecordLogo->getParent()) return;
    eng::Node* parent = newRecordLogo->getParent();
    const eng::Vec2 at = newRecordLogo->getPosition();
    // Adds an effect hidden and reveals it after `after` seconds, when its animation also starts.
    // The sequence runs on the effect itself, so the captured pointer is used only while that node
    // is running its own action.
    auto appear = [&](const char* name, eng::Vec2 position, int z, float after) {
        eng::Armature* effect = eng::Armature::create(name);
        if (!effect) return;
        effect->setVisible(false);
        effect->setPosition(position);
        parent->addChild(effect, z);
        effect->runAction(eng::Sequence::create({eng::DelayTime::create(after), eng::Show::create(),
                                                 eng::CallFunc::create([effect] {
                                                     effect->getAnimation()->play("Animation1");
                                                 })}));
    };
    // Effects wait for the score count to finish. With a delay of 1.5 s the four fireworks start
    // at 1.5, 1.7, 1.9 and 2.1 s, one layer above the headline, which itself appears at 1.5 s.
    float after = delay;
    for (const eng::Vec2& offset : kFireworkOffsets) {
        appear("AE_Fireworks", at + offset, newRecordLogo->getLocalZOrder() + 1, after);
        after += kFireworkInterval;
    }
    appear("AE_NewRecord", at, newRecordLogo->getLocalZOrder(), delay);
}

// ---- Building ----

void KRResultUI::hideUnusedNodes() {
    // setShown skips null, so a layout that lacks some of these keys is fine.
    for (eng::Node* node : std::initializer_list<eng::Node*>{
             getBtnByKey("adBtn"), getLabelByKey("adNum"), getSpriteByKey("adGold"), getSpriteByKey("adTips"),
             getArmatureByKey("adArmature"), getSpriteByKey("moreGameBG"), getBtnByKey("moreGameBtn"),
             getBtnByKey("otherGameBtn"), getBtnByKey("tipsBtn"), getSpriteByKey("tipsContent"),
             getSpriteByKey("tipsBtnbg"), getSpriteByKey("tipsBtnContent")})
        setShown(node, false);
}

// The paper picture is only a placeholder. It is hidden but kept, because showPaperTips2 later
// reads its position and parent to place the tip card in the same spot.
void KRResultUI::placeTaskCard() {
    eng::Sprite* paper = getSpriteByKey("paper");
    if (!paper) return;
    paper->setVisible(false);
    paperTips = KROfferCardEntries::createTaskCard(this);
    if (!paperTips || !paper->getParent()) return;
    paperTips->setPosition(bottomLeftOf(paper));
    paper->getParent()->addChild(paperTips, kCardZOrder);
}

// Three layouts by width: from kNarrowWidth to kMediumWidth, both included, the buttons and the
// card swap rows; below kNarrowWidth things shrink; above kMediumWidth nothing changes. The shifts
// and most scales are relative to the current values, so a second call would apply them twice.
void KRResultUI::adaptToScreenWidth() {
    const float W = winSize.width, H = winSize.height;
    if (W >= kNarrowWidth && W <= kMediumWidth) {
        moveBy(getBtnByKey("homeBtn"), eng::Vec2(0.f, 150.f));
        moveBy(getBtnByKey("restartBtn"), eng::Vec2(0.f, 150.f));
        // The buttons now stand under the score card, where the task card was: the card (and
        // the tip card, placed by the same placeholder later) takes the buttons' row.
        moveBy(getSpriteByKey("paper"), eng::Vec2(0.f, -kCardDrop));
        moveBy(paperTips, eng::Vec2(0.f, -kCardDrop));
        return;
    }
    if (W >= kNarrowWidth) return;
    if (eng::Node* panel = getLayerByKey("newLayer")) {
        // With W = 640 and H = 960 this gives (64, 146). Position and scale are set outright here,
        // unlike the relative changes below.
        panel->setPosition(0.1f * W, 50.f + 0.1f * H);
        panel->setScale(0.8f);
    }
    eng::Node* giftButton = getBtnByKey("giftBtn");
    eng::Node* giftArmature = getArmatureByKey("giftArmature");
    eng::Node* giftBox = getBtnByKey(kGiftBoxKey);  // the gift box's touch area goes with it
    const std::vector<eng::Node*> giftOthers = {getLabelByKey("giftTime0"), getLabelByKey("giftTime00"),
                                                getLabelByKey("giftTime"),  getLabelByKey("giftTime1"),
                                                getLabelByKey("giftTime2"), getSpriteByKey("giftTimeUp"),
                                                getSpriteByKey("giftBg")};
    for (eng::Node* node : std::initializer_list<eng::Node*>{
             getBtnByKey("showGold"), getBtnByKey("showPX"), getLabelByKey("PX"), getLabelByKey("gold"),
             getBtnByKey("PXBtn"), getSpriteByKey("pxBtnPg"), getBtnByKey("rankBtn"), getBtnByKey("challengeBtn"),
             giftButton, giftArmature, giftBox})
        scaleBy(node, kNarrowScale);
    for (eng::Node* node : giftOthers) scaleBy(node, kNarrowScale);
    moveBy(giftButton, eng::Vec2(20.f, 0.f));
    moveBy(giftArmature, eng::Vec2(20.f, 0.f));
    moveBy(giftBox, eng::Vec2(20.f, 0.f));
    // The timer labels and the gift background also move up by 10, while the button, the armature
    // and the touch area only move sideways.
    for (eng::Node* node : giftOthers) moveBy(node, eng::Vec2(20.f, 10.f));
    moveBy(getBtnByKey("PXBtn"), eng::Vec2(5.f, 7.f));
    moveBy(getSpriteByKey("pxBtnPg"), eng::Vec2(5.f, 7.f));
    for (eng::Node* node : std::initializer_list<eng::Node*>{getBtnByKey("rankBtn"), getSpriteByKey("rankBack"),
                                                             getBtnByKey("challengeBtn"),
                                                             getSpriteByKey("challengeBack")})
        moveBy(node, eng::Vec2(-10.f, 0.f));
}

void KRResultUI::dropIn() {
    if (eng::Node* panel = getLayerByKey("newLayer")) {
        // The panel is lifted 601, then falls 620 and bounces by +30, -15 and +5. The moves add up
        // to -600, so it settles one unit above its laid-out position after 0.7 s. Changing one
        // step means balancing the others.
        moveBy(panel, eng::Vec2(0.f, 601.f));
        panel->runAction(eng::Sequence::create({eng::MoveBy::create(0.4f, eng::Vec2(0.f, -620.f)),
                                                eng::MoveBy::create(0.1f, eng::Vec2(0.f, 30.f)),
                                                eng::MoveBy::create(0.1f, eng::Vec2(0.f, -15.f)),
                                                eng::MoveBy::create(0.1f, eng::Vec2(0.f, 5.f))}));
    }
    if (eng::Node* corner = getLayerByKey("giftLayer")) {
        // The corner is first shifted by kGiftSlide and then slides back by the same amount, so it
        // ends exactly where the layout put it.
        moveBy(corner, eng::Vec2(kGiftSlide, 0.f));
        corner->runAction(eng::MoveBy::create(kSlideSeconds, eng::Vec2(-kGiftSlide, 0.f)));
    }
}

void KRResultUI::in() {
    eng::Node* group = getLayerByKey("layerLeft");
    if (!group) return;
    group->setPosition(-kSlideDistance, 0.f);
    if (eng::Action* slide = getRightAction(group)) runAction(slide);
}

// Mirrors the entrance and stops the background sound. The moves are run by this screen through
// TargetedAction, and groups the layout lacks are skipped. It only animates; leave does the actual
// hand-over.
void KRResultUI::out() {
    TovaSound::stopBackGroundSound();
    TovaSound::playSound(SOUND_UISLIDE);
    struct Exit {
        const char* key;
        eng::Vec2 delta;
    };
    for (const Exit& exit : {Exit{"layerLeft", {-kSlideDistance, 0.f}}, Exit{"layerRight", {kSlideDistance, 0.f}},
                             Exit{"layerDown", {0.f, -kSlideDistance}}, Exit{"layerUp", {0.f, kSlideDistance}},
                             Exit{"newLayer", {0.f, 600.f}}, Exit{"giftLayer", {kGiftSlide, 0.f}}}) {
        if (eng::Node* group = getLayerByKey(exit.key))
            runAction(eng::TargetedAction::create(group, eng::MoveBy::create(kSlideSeconds, exit.delta)));
    }
}

// ---- Figures ----

void KRResultUI::refresh() {
    refreshAboutRank();
    refreshAboutChallenge();
    refreshAboutRole();
    refreshPXAndGold();
}

void KRResultUI::refreshAboutRank() { refreshRankMarkers(this); }

void KRResultUI::refreshAboutChallenge() { refreshChallengeMarker(this); }

// Called again after a role change, a shake or the closing of the user centre, so it replaces the
// earlier figure instead of adding another. The "hero" placeholder stays hidden and keeps
// supplying position, parent and z-order.
void KRResultUI::refreshAboutRole() {
    if (platform()->PXIsAccountLoggin()) TovaRole::haveLogin();
    eng::Armature* hero = getArmatureByKey("hero");
    if (!hero) return;
    hero->setVisible(false);
    if (roleArmature) {
        roleArmature->removeFromParent();
        // Cleared at once, so that the early returns below do not leave a pointer to the removed
        // figure.
        roleArmature = nullptr;
    }
    const RoleInfo* role = TovaRole::getCurRole();
    if (!role || !hero->getParent()) return;
    roleArmature = eng::Armature::create(role->armature);
    if (!roleArmature) return;
    roleArmature->setPosition(hero->getPosition());
    roleArmature->setName("hero");  // it stands in the placeholder's place
    hero->getParent()->addChild(roleArmature, hero->getLocalZOrder());
    roleArmature->getAnimation()->play(kIdleMovement);
}

void KRResultUI::refreshPX(int value) {
    // 0 stands for "not known, ask the platform". A credit event that carries 0 therefore also
    // leads to a fresh query.
    if (value == 0) value = platform()->PXGetCurrentCredit();
    if (eng::Label* label = getLabelByKey("PX")) label->setString(std::to_string(shownCredit(value)));
}

void KRResultUI::refreshGold() {
    if (eng::Label* label = getLabelByKey("gold")) label->setString(std::to_string(TovaGlobal::getGold()));
}

void KRResultUI::refreshPXAndGold() {
    refreshPX(0);
    refreshGold();
}

// ---- Leaving ----

void KRResultUI::leave(void (KRResultUI::*handOver)()) {
    leaving = true;
    out();
    runAction(eng::Sequence::create({eng::DelayTime::create(kExitSeconds), eng::CallFunc::create([this, handOver] {
                                         removeListenEvent();
                                         KROfferCardEntries::removeListenEvent(paperTips);
                                         (this->*handOver)();
                                         close();
                                     })}));
}

void KRResultUI::restartRun() {
    if (gameScene) gameScene->restart();
}

void KRResultUI::goHome() {
    if (gameScene) gameScene->home(false, false, 0);
}

void KRResultUI::clickRestartBtn() {
    // The challenge and accepted-mission events arrive here as well as the button, so this guard
    // also keeps an event from starting a second run during the exit.
    if (leaving) return;
    // In random mode the next run gets a different role, unless the player has just picked one.
    // With no other usable role the current one stays, and the random index is never asked for
    // from an empty list.
    if (TovaGlobal::isRandomRole() && !TovaRole::isNewSelect()) {
        const std::vector<int> others = TovaRole::getCanUseRoleExceptCurRole();
        if (!others.empty()) TovaRole::saveCurIndex(others[size_t(KRRandomIndex(int(others.size())))]);
    }
    // A pick by hand is spared from the random change for one restart; the next one draws again.
    TovaRole::setIsNewSelect(false);
    leave(&KRResultUI::restartRun);
}

void KRResultUI::clickHomeBtn() {
    if (leaving) return;
    leave(&KRResultUI::goHome);
}

// ---- Buttons and the task card's requests ----

void KRResultUI::clickRoleBtn() {
    // The menu music, if still pending, starts the first time the role panel is opened. Clearing
    // the flag keeps later openings from restarting it.
    if (musicPending) {
        musicPending = false;
        TovaSound::playMusic(MUSIC_MAIN);
    }
    if (KRSelectRolePanel* panel = KRSelectRolePanel::create(KRRoleListDialogs::make()))
        addChild(panel, kDialogZOrder);
}

void KRResultUI::clickRankBtn() { KRSocialEntries::openRankPanel(this); }

void KRResultUI::clickChallengeBtn() { openChallengeOrLogin(this, kDialogZOrder); }

void KRResultUI::clickShowPXBtn() {
    if (KRNullPX* dialog = KRNullPX::create()) addChild(dialog, kDialogZOrder);
}

void KRResultUI::clickShowGoldBtn() {
    if (KRGoldDesc* dialog = KRGoldDesc::create()) addChild(dialog, kDialogZOrder);
}

void KRResultUI::clickPXBtn() { platform()->PXShowUserCenter(); }

void KRResultUI::clickShareScore() {
    const RoleInfo* role = TovaRole::getCurRole();
    // Role id 0 is passed when there is no current role.
    eng::Node* picture = KRSocialEntries::createShareScore(KRGlobal::getGameScore(), role ? role->id : 0);
    KRGameHelper::saveLayerAsImage(picture, [](const std::string& path) {
        // An empty path means there is no saved picture, and then nothing is shared.
        if (!path.empty()) KRIosAndroid::GetInstance()->PXSharePicture("default", path.c_str(), [](bool) {});
    });
}

void KRResultUI::showMission() { platform()->PXShowLBSLayer(3); }

void KRResultUI::clickShake() { platform()->PXShowLBSLayer(2); }

void KRResultUI::clickNearbyBtn() { platform()->PXShowLBSLayer(2); }

void KRResultUI::clickPXLoginOrSignin2() {
    if (KRPXLoginOrSignin2* prompt = KRPXLoginOrSignin2::create()) addChild(prompt, kDialogZOrder);
}

void KRResultUI::showPXMoreGame() { platform()->PXShowRecommendGame(); }

void KRResultUI::clickADBtn() {
    KRADSHelper* ads = KRADSHelper::GetInstance();
    if (ads->isVungleVideoReady()) {
        ads->vunglePlayVideo();
        return;
    }
    // Without a ready video the player gets a message instead of a button that seems dead.
    KRGameHelper::showMessageBox("videoTitle", "videoContent");
}

void KRResultUI::getRoleByTask(int roleId) {
    if (KRGiftPanel* panel = KRGiftPanel::create(roleId, true)) addChild(panel, kDialogZOrder);
}

void KRResultUI::showGetGoldTips() {
    if (KRPromptDlg* prompt = KRPromptDlg::create(KRPromptDlg::kBonus)) addChild(prompt, kDialogZOrder);
    TovaSound::playSound(SOUND_BON);
}

void KRResultUI::showPaperTips2() {
    // The tip card is built on first use and then kept. Later calls show it again and have it
    // choose its content anew, so hidePaperTips2 only needs to hide it.
    if (paperTips2) {
        paperTips2->setVisible(true);
        KROfferCardEntries::flush(paperTips2);
        return;
    }
    eng::Sprite* paper = getSpriteByKey("paper");
    if (!paper || !paper->getParent()) return;
    paperTips2 = KROfferCardEntries::createTipCard(this);
    if (!paperTips2) return;
    // Read from the placeholder at this moment, so the card follows the shift that
    // adaptToScreenWidth made on medium screens.
    paperTips2->setPosition(bottomLeftOf(paper));
    paper->getParent()->addChild(paperTips2, kCardZOrder);
}

void KRResultUI::hidePaperTips2() { setShown(paperTips2, false); }

// The message number is ignored; the kind of panel decides what may have changed. The role panel
// can affect the role, the figures, the task card and the gift corner, while the ranking and
// challenge panels touch just their own markers.
void KRResultUI::receiveMsgFromChild(TovaEditorBaseLayer* child, int) {
    if (dynamic_cast<KRSelectRolePanel*>(child)) {
        refreshAboutRole();
        refreshPXAndGold();
        KROfferCardEntries::flushTemp(paperTips);
        initGiftLayer();
    } else if (dynamic_cast<KRGiftPanel*>(child)) {
        KROfferCardEntries::flushTemp(paperTips);
        initGiftLayer();
    } else if (KRSocialEntries::isRankPanel(child)) {
        refreshAboutRank();
    } else if (KRSocialEntries::isChallengePanel(child)) {
        refreshAboutChallenge();
    }
}

void KRResultUI::clickBtnBegan(eng::Node* button) {
    // roleBtn is left out because it already carries the pulse started in init.
    if (button && button->getName() != "roleBtn") getBtnTouchAction(button);
}

// ---- Events ----

void KRResultUI::addListenEvent() {
    // A non-empty list means the listeners are already registered; a second set would handle each
    // event twice.
    if (!listeners.empty()) return;
    listeners.add(TovaGlobal::s_willEnterForegroundEvent, [this](eng::EventCustom*) { refreshGiftTime(); });
    listeners.add(TovaGlobal::s_openChallengePanelEvent, [this](eng::EventCustom*) { clickChallengeBtn(); });
    listeners.add(TovaGlobal::s_challengeEvent, [this](eng::EventCustom*) { clickRestartBtn(); });
    listeners.add(kEventPXAcceptMission, [this](eng::EventCustom*) { clickRestartBtn(); });
    listeners.add(TovaGlobal::s_openPXEvent, [](eng::EventCustom* event) { openPXPage(TovaGlobal::eventValue(event)); });
    listeners.add(TovaGlobal::s_openPXShakeEvent, [](eng::EventCustom*) { platform()->PXShowLBSLayer(2); });
    listeners.add(TovaGlobal::s_openPXNearEvent, [](eng::EventCustom*) { platform()->PXShowLBSLayer(2); });
    listeners.add(TovaGlobal::s_openRankPanelEvent, [this](eng::EventCustom*) { clickRankBtn(); });
    // Login, credits and ranking may all differ after a visit to the user centre, so everything is
    // read again and the task card chooses anew.
    listeners.add(kEventClosePXUserCenter, [this](eng::EventCustom*) {
        refresh();
        KROfferCardEntries::flush(paperTips);
    });
    listeners.add(kEventCloseLBSByChallenge,
                  [this](eng::EventCustom* event) { invitePlayerFromNearby(this, intPayload(event)); });
    listeners.add(kEventPXShakeFindUser, [this](eng::EventCustom*) {
        // The shake is recorded before the role is refreshed, so the refresh works from the
        // updated role state.
        TovaRole::haveShake();
        refreshAboutRole();
    });
    listeners.add(kEventPXCreditChange, [this](eng::EventCustom* event) {
        const int credit = intPayload(event);
        eng::log("%s: px %d", "receive even CreditChange", credit);
        refreshPX(credit);
    });
    listeners.add(kEventPushReceive, [this](eng::EventCustom* event) { onPushReceive(event); });
    listeners.add(kEventLoginStateChanged, [this](eng::EventCustom*) { onLoginStateChanged(); });
}

void KRResultUI::removeListenEvent() { listeners.removeAll(); }

void KRResultUI::onPushReceive(const eng::EventCustom* event) {
    const KRPushNotice notice = KRPushNotice::fromEvent(event);
    if (notice.kind != KRPushNotice::Kind::Top && notice.kind != KRPushNotice::Kind::Challenge) {
        notice.logIgnored();
        return;
    }
    // A hand-over already under way (play again or home) goes on: a second one would stand a
    // second menu or run in the scene.
    if (!gameScene || leaving) return;
    eng::RefPtr<KRResultUI> self(this);  // the scene may let go of this screen
    // Unlike leave, this exit has no slide and no delay. The flag is set and both sets of
    // listeners are removed before the scene is called, so events raised while it builds the menu
    // no longer reach this screen.
    leaving = true;
    removeListenEvent();
    KROfferCardEntries::removeListenEvent(paperTips);
    close();
    if (notice.kind == KRPushNotice::Kind::Top) gameScene->home(true, false, 0);
    else gameScene->home(false, true, notice.challengeId);
}

void KRResultUI::onLoginStateChanged() {
    // An open ranking panel belongs to the previous login state, so it is closed and opened
    // afresh, but only if the platform reports the ranking as opened. With no panel showing there
    // is nothing to do.
    TovaEditorBaseLayer* panel = KRSocialEntries::findRankPanel(this);
    if (!panel) return;
    panel->close();
    if (platform()->PXIsRankingOpened()) clickRankBtn();
}
