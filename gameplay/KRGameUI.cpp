/*
 * Connects the player and outside events to the run. Touches become jump requests on the game
 * layer, while revive answers, video messages, page requests and login changes arrive as custom
 * events that the listeners pass on. The layer pointer is set from outside and may still be null,
 * so the paths that use it check it first. A revive video is tracked by one flag and one keyed
 * timer: its end either revives the character directly or goes back out as a revive answer of 0.
 */
#include "gameplay/KRGameUI.h"

#include <string>

#include "ads/KRADSHelper.h"
#include "events/KRRefValue.h"
#include "app/KRActionPresets.h"
#include "events/KREventNames.h"
#include "app/KRSaturating.h"
#include "app/TovaGlobal.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "gameplay/KRGameLayer.h"
#include "offers/KRRevive.h"
#include "platform/KRIosAndroid.h"

namespace {

template <class Holder>
Holder* payloadOf(const eng::EventCustom* event) {
    // User data is an untyped pointer, so the sender must have stored an eng::Ref. A Ref of
    // another class gives null here, and the caller decides what that means.
    if (!event || !event->getUserData()) return nullptr;
    return dynamic_cast<Holder*>(static_cast<eng::Ref*>(event->getUserData()));
}

}  // namespace

KRGameUI* KRGameUI::create() { return eng::makeAutoreleased<KRGameUI>(); }

KRGameUI::KRGameUI() : TovaEditorBaseLayer(kLayoutName, PassThrough) {}

// The callbacks capture this, so they must leave the dispatcher before the object goes.
KRGameUI::~KRGameUI() { removeListenEvent(); }

bool KRGameUI::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    flush();
    addListenEvent();
    return true;
}

void KRGameUI::flush() {
    if (eng::Label* score = getLabelByKey(scoreKey_)) score->setString("0");
    goldShown_ = TovaGlobal::getGold();
    // Adding zero changes neither amount but writes the label through the same code as a real
    // gain, so goldShown_ has to be set first.
    addGold(0);
}

void KRGameUI::updateScore(int score) {
    if (eng::Label* label = getLabelByKey(scoreKey_)) label->setString(std::to_string(score));
}

void KRGameUI::addGold(int n) {
    // Held to the int range as the purse is, so the counter never runs past the purse.
    goldShown_ = saturatingAdd(goldShown_, n);
    if (eng::Label* label = getLabelByKey(goldKey_)) label->setString(std::to_string(goldShown_));
    // The purse is credited even when the layout has no gold label.
    TovaGlobal::addGold(n);
}

void KRGameUI::clickBtn(eng::TouchPhase phase, eng::Node*) {
    // Reacting to the first phase alone gives one request per touch, however the finger then moves
    // or lifts.
    if (phase != eng::TouchPhase::Began) return;
    // The exact middle counts as right: on a width of 640, x = 319 asks for a small jump and x =
    // 320 for a large one.
    if (touchStart.x < winSize.width / 2.f) {
        clickLeftBtn();
        getBtnTouchAction(getSpriteByKey(leftKey_));
    } else {
        clickRightBtn();
        getBtnTouchAction(getSpriteByKey(rightKey_));
    }
}

void KRGameUI::clickLeftBtn() {
    if (gameLayer_) gameLayer_->smallJump();
}

void KRGameUI::clickRightBtn() {
    if (gameLayer_) gameLayer_->largeJump();
}

void KRGameUI::clickPauseBtn() {}

void KRGameUI::revive() { addChild(KRRevive::create(), kReviveZOrder); }

void KRGameUI::listen(const char* eventName, eng::EventListenerCustom::Callback callback) {
    listeners_.emplace_back(eng::Director::instance().eventDispatcher().addCustomEventListener(
        eventName, std::move(callback), 1, this));
}

void KRGameUI::addListenEvent() {
    // A second registration would handle each event twice, so a filled list means there is nothing
    // to do.
    if (!listeners_.empty()) return;
    listen(TovaGlobal::s_reviveEnent, [this](eng::EventCustom* event) {
        eng::log("%s", event->getEventName().c_str());
        if (!gameLayer_) return;
        // 1 revives and any other value ends the run, including the 0 sent by giveUpReviveVideo().
        if (TovaGlobal::eventValue(event) == 1) gameLayer_->revive();
        else gameLayer_->gameOver();
    });
    listen(TovaGlobal::s_openPXEvent, [](eng::EventCustom* event) {
        const long page = TovaGlobal::eventValue(event);
        if (page == 0) return;
        if (page == 1) KRIosAndroid::GetInstance()->PXShowLoginLayer();
        else KRIosAndroid::GetInstance()->PXShowRegisterLayer();
    });
    listen(kEventADSBack, [this](eng::EventCustom* event) {
        if (const KRStringValue* message = payloadOf<KRStringValue>(event)) onVideoMessage(message->getRefValue());
    });
    listen(kEventLoginStateChanged, [this](eng::EventCustom* event) {
        const KRIntValue* state = payloadOf<KRIntValue>(event);
        // State 2 needs no refresh. An event without an integer payload is handled like any other
        // state.
        if (state && state->getRefValue() == 2) return;
        KRIosAndroid::GetInstance()->PXHideUserCenter();
        for (eng::Node* child : getChildren())
            if (auto* dialog = dynamic_cast<KRRevive*>(child)) {
                dialog->freshPX();
                // Only the first open offer is refreshed, and the child list is not walked further
                // after that call.
                break;
            }
    });
}

void KRGameUI::receiveMsgFromChild(TovaEditorBaseLayer* child, int message) {
    if (dynamic_cast<KRRevive*>(child) && message == KRRevive::kVideoStartedMessage) awaitReviveVideo();
}

void KRGameUI::onVideoMessage(const std::string& message) {
    if (!gameLayer_) return;
    if (KRADSHelper::isVideoCompleted(message)) {
        stopAwaitingReviveVideo();
        gameLayer_->revive();
    } else if (awaitingVideo_ && KRADSHelper::isVideoBroken(message)) {
        giveUpReviveVideo(message.c_str());
    }
}

// Timers run only in frames, and frames stop in the background, where the video plays.
void KRGameUI::awaitReviveVideo() {
    awaitingVideo_ = true;
    scheduleOnce([this](float) { giveUpReviveVideo("no end in time"); }, kReviveVideoSeconds, kReviveVideoTimerKey);
}

void KRGameUI::stopAwaitingReviveVideo() {
    if (!awaitingVideo_) return;
    awaitingVideo_ = false;
    unschedule(kReviveVideoTimerKey);
}

void KRGameUI::giveUpReviveVideo(const char* why) {
    // Clearing the flag and the timer first means neither a late message nor the timeout can give
    // up the same video twice.
    stopAwaitingReviveVideo();
    eng::log("revive video: %s, the run ends", why);
    KRADSHelper::GetInstance()->abandonVideo();
    TovaGlobal::dispatchReviveEvent(0);
}

void KRGameUI::removeListenEvent() {
    for (const auto& listener : listeners_) eng::Director::instance().eventDispatcher().removeEventListener(listener.get());
    // An empty list also lets addListenEvent() register again.
    listeners_.clear();
}
