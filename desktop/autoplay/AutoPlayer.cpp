#include "desktop/autoplay/AutoPlayer.h"

#include "scene/KRGameScene.h"
#include "desktop/autoplay/GameScreens.h"
#include "desktop/host/ScriptPlayer.h"
#include "engine/director/Director.h"
#include "gameplay/KRGameLayer.h"
#include "gameplay/KRObstacle.h"
#include "gameplay/KRPlayer.h"
#include "offers/KRRevive.h"
#include "screens/KRResultUI.h"

namespace desktop {

namespace {
// A platform that never answers holds the result screen up this long at most.
constexpr int kResultWaitLimitFrames = 600;
}  // namespace

AutoPlayer::AutoPlayer(int runs, Choices choices) : runs_(runs), choices_(choices) {}

AutoPlayer::~AutoPlayer() = default;

bool AutoPlayer::wantsLargeJump(const KRGameLayer& layer) {
    const KRObstacle* next = layer.getStoneAt(layer.getPlayerIndex() + 1);
    return next && next->getType() == ObstacleGap;
}

void AutoPlayer::tap(eng::Vec2 point, HostActions& host) {
    touchAt_ = point;
    host.touch(eng::TouchPhase::Began, point);
    touching_ = true;
}

void AutoPlayer::press(const eng::Node* button, HostActions& host) {
    if (!button || pressWait_ > 0) return;
    tap(centreOf(*button), host);
    pressWait_ = kPressFrames;
}

void AutoPlayer::beforeFrame(uint64_t, HostActions& host) {
    if (touching_) {
        host.touch(eng::TouchPhase::Ended, touchAt_);
        touching_ = false;
    }
    if (pressWait_ > 0) --pressWait_;
    auto* scene = dynamic_cast<KRGameScene*>(eng::Director::instance().getRunningScene());
    if (scene) play(*scene, GameScreens::of(*scene), host);
}

void AutoPlayer::play(KRGameScene& scene, const GameScreens& screens, HostActions& host) {
    if (run_ && run_->isOver() && !counted_) {
        counted_ = true;
        ++finished_;
    }
    if (screens.result) {
        waitOnResult(scene, screens, host);
        return;
    }
    result_ = nullptr;
    if (screens.soundPrompt || screens.mainMenu || screens.guide) {
        // On the main menu a player lets the scene settle (the run behind it standing) first.
        const bool menuInFront = screens.mainMenu && !screens.soundPrompt && !screens.guide;
        if (!menuInFront || showsMoment(screens, "menu")) press(mainButton(screens), host);
        return;
    }
    // The run has handed over to the result and no result screen came: play again, or stop.
    if (run_ && counted_ && screens.run != run_.get()) {
        run_ = nullptr;
        if (finished_ >= runs_) {
            host.quit();
            return;
        }
        scene.restart();
        return;
    }
    if (!screens.run) return;
    if (!screens.hud) {
        // The scenery behind the main menu, with no menu to press: begin the run.
        if (!run_) scene.start();
        return;
    }
    if (screens.run != run_.get()) {
        run_ = screens.run;
        counted_ = false;
        fallen_ = false;
    }
    playRun(scene, screens, host);
}

// Played again once the score is in and the screen has had its time. Only the first press acts.
void AutoPlayer::waitOnResult(KRGameScene& scene, const GameScreens& screens, HostActions& host) {
    if (screens.result != result_.get()) {
        result_ = screens.result;
        resultFrames_ = 0;
        run_ = nullptr;
    }
    ++resultFrames_;
    const bool settled = resultFrames_ >= kResultSettleFrames &&
                         (scene.getWaitCount() <= 0 || resultFrames_ >= kResultWaitLimitFrames);
    if (!settled) return;
    if (finished_ >= runs_)
        host.quit();
    else
        press(mainButton(screens), host);
}

void AutoPlayer::playRun(KRGameScene& scene, const GameScreens& screens, HostActions& host) {
    if (screens.revive) {
        if (choices_.payRevives) {
            payForRevive(scene, screens, host);
        } else if (!screens.revive->isClosing()) {
            screens.revive->clickCloseBtn();
        }
        return;
    }
    KRGameLayer& layer = *screens.run;
    KRPlayer* player = layer.getPlayer();
    // A revived run has had its end (isEnded) but plays on.
    if (layer.isOver() || layer.isWaitingForReviveAnswer() || !player || !player->isReady() ||
        layer.getPendingJump() != KRGameLayer::NoJumpRequest)
        return;
    bool large = wantsLargeJump(layer);
    if (choices_.fallAt > 0 && !fallen_ && large && layer.getScore() >= choices_.fallAt) {
        large = false;  // a small jump lands in the gap
        fallen_ = true;
    }
    tap(ScriptPlayer::sidePoint(large, host.visibleSize()), host);
}

void AutoPlayer::payForRevive(KRGameScene& scene, const GameScreens& screens, HostActions& host) {
    KRRevive& revive = *screens.revive;
    if (revive_.get() != &revive) {
        revive_ = &revive;
        creditTries_ = 0;
        creditsShort_ = false;
    }
    if (revive.isClosing() || pressWait_ > 0) return;
    if (screens.reviveNoCredit) creditsShort_ = true;
    // A purchase being answered holds its wait layer up; its answer (or time-out) comes first.
    if (scene.getWaitCount() > 0 && !screens.reviveLogin && !screens.reviveNoCredit) return;
    const bool declining = !screens.reviveLogin && !screens.reviveNoCredit && (creditsShort_ || creditTries_ >= kCreditTries);
    if (declining) {
        revive.clickCloseBtn();
        return;
    }
    eng::Node* button = creditReviveButton(screens);
    if (!button) return;
    if (!screens.reviveLogin && !screens.reviveNoCredit) ++creditTries_;
    press(button, host);
}

}  // namespace desktop
