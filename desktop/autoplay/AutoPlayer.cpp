#include "desktop/autoplay/AutoPlayer.h"

#include "app/KRGameScene.h"
#include "desktop/host/ScriptPlayer.h"
#include "engine/director/Director.h"
#include "gameplay/KRGameLayer.h"
#include "gameplay/KRGameUI.h"
#include "gameplay/KRGuideTips.h"
#include "gameplay/KRObstacle.h"
#include "gameplay/KRPlayer.h"
#include "offers/KRRevive.h"
#include "screens/KRMainUI.h"
#include "screens/KROpenSoundTips.h"
#include "screens/KRResultUI.h"

namespace desktop {

namespace {

constexpr const char* kGuideButton = "ok";

template <class T>
T* findUnder(eng::Node* root) {
    return static_cast<T*>(eng::findDescendant(root, [](eng::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
}

eng::Vec2 centreOf(const eng::Node& node) {
    const eng::Size size = node.getContentSize();
    return node.convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

}  // namespace

AutoPlayer::AutoPlayer(int runs) : runs_(runs) {}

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

void AutoPlayer::beforeFrame(uint64_t, HostActions& host) {
    if (touching_) {
        host.touch(eng::TouchPhase::Ended, touchAt_);
        touching_ = false;
    }
    auto* scene = dynamic_cast<KRGameScene*>(eng::Director::instance().getRunningScene());
    if (scene) play(*scene, host);
}

void AutoPlayer::play(KRGameScene& scene, HostActions& host) {
    KRGameLayer* layer = scene.getGameLayer();
    if (run_ && run_->isOver() && !counted_) {
        counted_ = true;
        ++finished_;
    }
    if (passScreens(scene, host)) return;
    // The run has handed over to the result and no result screen came: play again, or stop.
    if (run_ && counted_ && layer != run_.get()) {
        run_ = nullptr;
        if (finished_ >= runs_) {
            host.quit();
            return;
        }
        scene.restart();
        return;
    }
    if (!layer) return;
    if (!scene.getGameUI()) {
        // The scenery behind the main menu, with no menu to press: begin the run.
        if (!run_ && !scene.getMainMenu()) scene.start();
        return;
    }
    if (layer != run_.get()) {
        run_ = layer;
        counted_ = false;
    }
    playRun(scene, *layer, host);
}

// The screens between runs; true when one of them is being dealt with.
bool AutoPlayer::passScreens(KRGameScene& scene, HostActions& host) {
    if (auto* prompt = findUnder<KROpenSoundTips>(&scene)) {
        if (prompt->getCanClick()) tap(centreOf(*prompt), host);
        return true;
    }
    if (auto* menu = dynamic_cast<KRMainUI*>(scene.getMainMenu())) {
        if (!menu->isLeaving()) menu->clickStartBtn();
        return true;
    }
    auto* result = findUnder<KRResultUI>(&scene);
    if (!result) {
        result_ = nullptr;
        return false;
    }
    if (result != result_.get()) {
        result_ = result;
        resultFrames_ = 0;
        run_ = nullptr;
    }
    // Played again once the score is in and the screen has had its time (a platform that never
    // answers holds it up for ten seconds at most). Only the first press acts.
    ++resultFrames_;
    const bool settled = resultFrames_ >= kResultSettleFrames && (scene.getWaitCount() <= 0 || resultFrames_ >= 600);
    if (!settled) return true;
    if (finished_ >= runs_)
        host.quit();
    else
        result->clickRestartBtn();
    return true;
}

void AutoPlayer::playRun(KRGameScene& scene, KRGameLayer& layer, HostActions& host) {
    KRGameUI* hud = scene.getGameUI();
    if (auto* offer = findUnder<KRRevive>(hud)) {
        if (!offer->isClosing()) offer->clickCloseBtn();
        return;
    }
    // The first run's guide takes every touch until its button is pressed.
    if (auto* guide = findUnder<KRGuideTips>(&scene)) {
        if (eng::Node* ok = guide->getBtnByKey(kGuideButton))
            tap(centreOf(*ok), host);
        else
            guide->close();
        return;
    }
    KRPlayer* player = layer.getPlayer();
    if (layer.isEnded() || !player || !player->isReady() || layer.getPendingJump() != KRGameLayer::NoJumpRequest)
        return;
    tap(ScriptPlayer::sidePoint(wantsLargeJump(layer), host.visibleSize()), host);
}

}  // namespace desktop
