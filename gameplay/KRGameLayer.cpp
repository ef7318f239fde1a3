#include "gameplay/KRGameLayer.h"

#include <algorithm>

#include "app/KRGameHelper.h"
#include "app/KRSceneFlow.h"
#include "app/KRGlobal.h"
#include "app/KRSaturating.h"
#include "app/KRTrace.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Label.h"
#include "gameplay/KRGameUI.h"
#include "gameplay/KRObstacle.h"
#include "gameplay/KRPlayer.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"

namespace {

constexpr int kPlayerZOrder = 1;
constexpr int kGoldLabelZOrder = 9999;
const char* const kGoldLabelFont = "FontFiles/num.fnt";

// -1 until the first score of the process reads the parameter.
int s_scoreUpperLimit = -1;

float param(const char* key) { return ParamHelper::getInstance()->getValueByKey(key); }

}  // namespace

KRGameLayer* KRGameLayer::create() { return eng::makeAutoreleased<KRGameLayer>(); }

bool KRGameLayer::init() {
    if (!eng::Layer::init()) return false;
    starGame();
    return true;
}

void KRGameLayer::starGame() {
    initPlayer();
    scheduleUpdate();
    createObstacleAndSupply();
}

void KRGameLayer::initPlayer() {
    KRPlayer* player = KRPlayer::create(this);
    player->enterStage(playerIndex_);
    addChild(player, kPlayerZOrder);
    player_ = player;
}

void KRGameLayer::smallJump() {
    if (pendingJump_ == NoJumpRequest) pendingJump_ = SmallJumpRequest;
}

void KRGameLayer::largeJump() {
    if (pendingJump_ == NoJumpRequest) pendingJump_ = LargeJumpRequest;
}

float KRGameLayer::getTime() const {
    const float t = 1.5f - 0.01f * float(score_);
    return t > 0.2f ? t : 0.2f;
}

int KRGameLayer::getScoreUpperLimit() {
    if (s_scoreUpperLimit == -1) s_scoreUpperLimit = truncateToInt(param("s_scoreUpperLimit"));
    return s_scoreUpperLimit;
}

void KRGameLayer::resetScoreUpperLimit() { s_scoreUpperLimit = -1; }

KRObstacle* KRGameLayer::getStoneAt(int sequenceNumber) const {
    if (sequenceNumber < 0 || ring_.empty()) return nullptr;
    KRObstacle* stone = ring_[size_t(sequenceNumber % ringSize_)];
    return stone && stone->getId() == sequenceNumber ? stone : nullptr;
}

void KRGameLayer::update(float dt) {
    if (!player_->isReady()) {
        // The camera keeps the character where slot 1 is at the start.
        setPositionX(param("s_playerX") + param("s_padding") - player_->getPositionX());
        return;
    }
    if (pendingJump_ == SmallJumpRequest || pendingJump_ == LargeJumpRequest) {
        const bool large = pendingJump_ == LargeJumpRequest;
        if (battleStartDue_) {
            battleStartDue_ = false;
            KRIosAndroid::GetInstance()->PXTriggerBattleStart();
        }
        if (large) {
            TovaRole::playTwoSound();
            largeJumpHelper();
        } else {
            TovaRole::playOneSound();
            smallJumpHelper();
        }
        pendingJump_ = NoJumpRequest;
    }
    // A layer standing behind the main menu has no HUD: its character cannot jump, so its
    // allowance does not run. A character already falling cannot time out as well.
    if (!hud_ || dying_ || over_) return;
    const float t = timeLeft_ - dt;
    if (t < 0.f) {
        timeLeft_ = 0.f;
        dying_ = true;
        KRTrace::emit("timeout");
        runAction(eng::Sequence::create({player_->timeOut(), eng::CallFunc::create([this] {
                                             if (KRObstacle* stone = ring_[size_t(playerIndex_ % ringSize_)])
                                                 stone->setVisible(false);
                                         }),
                                         eng::CallFunc::create([this] { die(); })}));
    } else {
        timeLeft_ = t;
    }
}

void KRGameLayer::smallJumpHelper() { jumpHelper(false); }

void KRGameLayer::largeJumpHelper() { jumpHelper(true); }

void KRGameLayer::jumpHelper(bool large) {
    const int steps = large ? 2 : 1;
    // A large jump passes over the slot in between, whatever it holds.
    KRObstacle* target = ring_[size_t((playerIndex_ + steps) % ringSize_)];
    if (!target || target->getType() == ObstacleGap) {
        dying_ = true;
        KRTrace::emit("gap", large ? "large" : "small");
        eng::Action* fall = large ? player_->largeJumpDie() : player_->smallJumpDie();
        runAction(eng::Sequence::create({fall, eng::CallFunc::create([this] { die(); })}));
        return;
    }
    timeLeft_ = getTime();
    target->shake(timeLeft_ + param(large ? "s_largeTime" : "s_smallTime") * 0.5f);
    if (large) addScoreAndIndex(3, 2);
    else addScoreAndIndex(1, 1);
    if (large) player_->largeJump();
    else player_->smallJump();
    addSupplyHelper(target);
}

KRObstacle* KRGameLayer::addStone(ObstacleType type) {
    KRObstacle*& slot = ring_[size_t(stonesCreated_ % ringSize_)];
    // The stone leaving the slot, long out of sight behind the character, comes back as the new
    // one: a played run makes no nodes.
    if (slot) {
        slot->remake(type);
    } else {
        slot = KRObstacle::create(this, type);
        if (slot) addChild(slot);
    }
    ++stonesCreated_;
    return slot;
}

void KRGameLayer::addScoreAndIndex(int points, int steps) {
    score_ = saturatingAdd(score_, points);
    playerIndex_ += steps;
    if (hud_) hud_->updateScore(score_);
    KRTrace::emit("jump", steps == 2 ? "large" : "small", score_);
    KRIosAndroid::GetInstance()->PXTriggerScoreChange(score_, points);
    nextTypes_.clear();
    KRObstacle::getObstacles(nextTypes_, steps);
    for (ObstacleType type : nextTypes_) addStone(type);
    const int limit = getScoreUpperLimit();
    if (score_ >= limit) {
        // The HUD already shows the unclamped score; the result screen gets the limit.
        score_ = limit;
        KRTrace::emit("limit", score_);
        pendingJump_ = NoJumpRequest;
        unscheduleUpdate();
        ended_ = true;
        die();
    }
}

void KRGameLayer::addSupplyHelper(KRObstacle* stone) {
    if (!stone || !stone->isSupply()) return;
    const float d = param("s_smallTime");
    runAction(goldPickup(stone, d));
    if (eng::Node* parent = getParent()) showGoldMark(parent, d);
}

// Waits d, then the gold is collected. The kept action serves every pickup but one that comes
// while the last still waits, which gets its own.
eng::Action* KRGameLayer::goldPickup(KRObstacle* stone, float d) {
    const int id = stone->getId();
    auto collect = [this](KRObstacle* gold, int goldId) {
        TovaRole::playEatSound();
        // The stone is remade only long after it is left behind; its id tells it is still the one.
        if (gold->getId() == goldId) gold->clearSupply();
        if (hud_) hud_->addGold(1);
        KRTrace::emit("gold", TovaGlobal::getGold());
    };
    if (pickup_.action && !pickup_.action->isFreeToRerun()) {
        eng::RefPtr<KRObstacle> gold(stone);
        return eng::Sequence::create(
            {eng::DelayTime::create(d), eng::CallFunc::create([collect, gold, id] { collect(gold.get(), id); })});
    }
    if (!pickup_.action) {
        pickup_.delay = eng::DelayTime::create(d);
        pickup_.action = eng::Sequence::create(
            {pickup_.delay, eng::CallFunc::create([this, collect] { collect(pickup_.stone.get(), pickup_.id); })});
    }
    pickup_.delay->setDuration(d);
    pickup_.stone = stone;
    pickup_.id = id;
    return pickup_.action.get();
}

// A "+1" on the scene that appears after d over wherever the character then is, rises and goes.
// The labels and their rises are kept by this layer for the next pickups.
void KRGameLayer::showGoldMark(eng::Node* parent, float d) {
    GoldMark* mark = nullptr;
    for (GoldMark& m : goldMarks_)
        if (!m.label->getParent() && m.d == d && m.rise->isFreeToRerun()) mark = &m;
    if (!mark) {
        eng::Label* label = eng::Label::createWithBMFont(kGoldLabelFont, "+1");
        eng::Action* rise = eng::Sequence::create({eng::DelayTime::create(d), eng::CallFunc::create([this, label] {
                                                       eng::Vec2 at = player_->getPosition() + getPosition();
                                                       label->setPosition(at + eng::Vec2(0.f, 140.f));
                                                   }),
                                                   eng::Show::create(), eng::MoveBy::create(0.3f, eng::Vec2(0.f, 50.f)),
                                                   eng::RemoveSelf::create()});
        goldMarks_.push_back(GoldMark{label, rise, d});
        mark = &goldMarks_.back();
    }
    mark->label->setVisible(false);
    parent->addChild(mark->label.get(), kGoldLabelZOrder);
    mark->label->runAction(mark->rise.get());
}

void KRGameLayer::onExit() {
    // The marks' rises refer to this layer: a mark still rising goes with it.
    for (GoldMark& m : goldMarks_) m.label->removeFromParent();
    goldMarks_.clear();
    eng::Layer::onExit();
}

void KRGameLayer::createObstacleAndSupply() {
    ring_.assign(size_t(ringSize_), nullptr);
    KRObstacle::restart();
    std::vector<ObstacleType> types;
    KRObstacle::getObstacles(types, visibleStones_);
    for (size_t i = 0; i < types.size(); ++i) {
        KRObstacle* stone = addStone(types[i]);
        if (!stone) continue;
        if (i == 0) stone->setVisible(false);  // the slot behind the character
        // Fly in from below right, one after another.
        stone->setPosition(stone->getPosition() + eng::Vec2(150.f, -400.f));
        stone->runAction(eng::Sequence::create({eng::DelayTime::create(0.025f * float(i)),
                                                eng::MoveBy::create(0.25f, eng::Vec2(-150.f, 400.f))}));
    }
}

void KRGameLayer::die() {
    deathSound_ = TovaRole::playDieSound();
    if (!ended_) {
        timeLeft_ = kWaitingTime;
        ended_ = true;
        if (hud_ && TovaGlobal::getPlayNum() >= truncateToInt(param("s_tipsRevive"))) {
            waitingForRevive_ = true;
            KRTrace::emit("revive-offer");
            hud_->revive();
            return;
        }
    }
    gameOver();
}

void KRGameLayer::revive() {
    if (!waitingForRevive_) return;  // only the answer to an offer made revives
    waitingForRevive_ = false;
    KRTrace::emit("revive");
    TovaSound::stopSound(deathSound_);
    if (KRObstacle* stone = ring_[size_t(playerIndex_ % ringSize_)]) stone->revive();
    dying_ = false;
    // Taps made while the character comes back are dropped.
    runAction(eng::Sequence::create(
        {player_->revive(playerIndex_), eng::CallFunc::create([this] { pendingJump_ = NoJumpRequest; })}));
}

void KRGameLayer::gameOver() {
    if (over_) return;
    over_ = true;
    waitingForRevive_ = false;
    TovaGlobal::addPlayNum();
    if (hud_) hud_->removeListenEvent();
    KRGlobal::setGameScore(score_);
    KRTrace::emit("gameover", score_, std::max(score_, KRGlobal::getUserBestScore()));
    stopAllActions();
    unscheduleUpdate();
    const int deathSound = deathSound_;
    KRSceneFlow* scene = scene_;
    runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([deathSound, scene] {
                                         TovaSound::stopSound(deathSound);
                                         // The scene removes this layer: nothing of it may be used after.
                                         if (scene) scene->gameOver();
                                     })}));
    TovaRole::haveUseRole(TovaRole::getCurIndex());
}
