/*
 * Deals out the slot types of a run and builds, wobbles and reuses the nodes that show them. The
 * sequence is static state shared by all stones, so restart() must come before a run's first types
 * and stones. Making or remaking a stone takes the next sequence number, which alone decides where
 * it stands, so stones have to be made in the order their types were dealt. A wobble is split in
 * two: shake() starts a delayed break-away action, and update() draws the swing until stopWobble()
 * levels the stone.
 */
#include "gameplay/KRObstacle.h"

#include <algorithm>
#include <cmath>

#include "app/KRRandom.h"
#include "app/ParamHelper.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "gameplay/KRObstaclePatterns.h"

namespace {

constexpr int kStoneZOrder = 9999;
const char* const kStoneArmature = "AE_stone";
const char* const kIdle = "AE_stone_Idle";
const char* const kLoop = "AE_stone_Loop";
const char* const kOut = "AE_stone_Out";
const char* const kGoldFrame = "gold.png";

// The growing wobble: from a slight tremble to a wide, fast rock, and the stone sinks a little
// as it gives way.
constexpr float kWobbleFirstDegrees = 1.5f;
constexpr float kWobbleLastDegrees = 14.f;
constexpr float kWobbleFirstHertz = 3.f;
constexpr float kWobbleLastHertz = 9.f;
constexpr float kWobbleSink = 8.f;  // points, at the end
constexpr float kTwoPi = 6.2831853f;

// Copies from `pattern` at `from` until `count` types are in `out` or the pattern ends; returns
// how many were copied.
int copyFrom(const ObstaclePattern& pattern, int from, int count, std::vector<ObstacleType>& out) {
    int copied = 0;
    // When `from` is already at the end nothing is copied, and the 0 returned tells the caller to
    // change pattern.
    while (from + copied < int(pattern.size()) && copied < count) {
        out.push_back(pattern[size_t(from + copied)]);
        ++copied;
    }
    return copied;
}

}  // namespace

// These copies come from functions holding local static tables, so they do not depend on the order
// in which source files are initialised.
std::vector<ObstaclePattern> KRObstacle::s_data0 = openingFirstPatterns();
std::vector<ObstaclePattern> KRObstacle::s_data1 = openingSecondPatterns();
std::vector<ObstaclePattern> KRObstacle::s_data2 = endlessPatterns();
ObstaclePattern KRObstacle::s_dataTemp;
bool KRObstacle::s_finishSimple = false;
int KRObstacle::s_index = 0;
int KRObstacle::s_data2Index = 0;
int KRObstacle::s_id = 0;

void KRObstacle::restart() {
    s_id = 0;
    s_finishSimple = false;
    s_index = 0;
    // s_data2Index is left alone here because getObstacles() resets it on leaving the opening.
    s_dataTemp.clear();
    const ObstaclePattern& first = s_data0[size_t(KRRandomIndex(int(s_data0.size())))];
    const ObstaclePattern& second = s_data1[size_t(KRRandomIndex(int(s_data1.size())))];
    s_dataTemp.insert(s_dataTemp.end(), first.begin(), first.end());
    s_dataTemp.insert(s_dataTemp.end(), second.begin(), second.end());
}

// A call changes endless pattern at most once, so `count` must not exceed the length of the
// shortest one.
void KRObstacle::getObstacles(std::vector<ObstacleType>& out, int count) {
    if (count <= 0) return;
    if (!s_finishSimple) {
        const int copied = copyFrom(s_dataTemp, s_index, count, out);
        if (copied == count) {
            s_index += count;
            return;
        }
        // With 3 types left in the opening and a count of 10, those 3 are already in `out` and the
        // other 7 come from endless pattern 0. Only later endless patterns are picked at random.
        s_index = 0;
        s_data2Index = 0;
        s_finishSimple = true;
        count -= copied;
    }
    const int copied = copyFrom(s_data2[size_t(s_data2Index)], s_index, count, out);
    if (copied == count) {
        s_index += count;
        return;
    }
    // The current endless pattern is used up: the rest comes from the start of a new one.
    const int remaining = count - copied;
    s_index = 0;
    s_data2Index = KRRandomIndex(int(s_data2.size()));
    copyFrom(s_data2[size_t(s_data2Index)], 0, remaining, out);
    // If 2 types were left and 5 were asked for, 3 came from the new pattern, so the next call
    // starts at its index 3.
    s_index = remaining;
}

KRObstacle* KRObstacle::create(KRGameLayer* layer, ObstacleType type) {
    return eng::makeAutoreleased<KRObstacle>(layer, type);
}

// Spacing is even: with s_beginX 100 and s_padding 80, stone 3 stands at x = 340.
eng::Vec2 KRObstacle::getPosByIndex(int n) {
    ParamHelper* params = ParamHelper::getInstance();
    return eng::Vec2(params->getValueByKey("s_beginX") + float(n) * params->getValueByKey("s_padding"),
                     params->getValueByKey("s_beginY"));
}

bool KRObstacle::init(KRGameLayer* layer, ObstacleType type) {
    if (!eng::Node::init()) return false;
    gameLayer_ = layer;
    type_ = type;
    // Taken after the base init, so a failed node uses up no number, and before setAppearPos(),
    // which reads it.
    id_ = s_id++;
    setAppearPos();
    dress();
    scheduleUpdate();  // the wobble; idle until a jump aims at the stone
    return true;
}

void KRObstacle::remake(ObstacleType type) {
    // This must come before the new dress: a crumble left over from the old slot would otherwise
    // play on the new stone.
    stopAllActions();  // a crumble still pending, the fly-in
    stopWobble();
    type_ = type;
    id_ = s_id++;
    setVisible(true);
    setAppearPos();
    dress();
}

// A gap shows nothing; a stone stands idle; a supply stone also carries bobbing gold. Parts made
// once are kept and only shown or hidden, so a remade stone costs no allocation.
void KRObstacle::dress() {
    const bool stone = type_ != ObstacleGap;
    // A slot that starts as a gap gets no armature until it is remade as a stone.
    if (stone && !stone_) {
        stone_ = eng::Armature::create(kStoneArmature);
        if (stone_) addChild(stone_, kStoneZOrder);
    }
    if (stone_) {
        stone_->setVisible(stone);
        if (stone) stone_->getAnimation()->play(kIdle);
    }
    const bool supply = type_ == ObstacleSupply;
    if (supply && !gold_) {
        gold_ = eng::Sprite::createWithSpriteFrameName(kGoldFrame);
        addChild(gold_);
    }
    if (!gold_) return;
    // The bob moves relative to where the gold is. Stopped 12 points up and not put back, the gold
    // would bob 12 points too high from then on.
    gold_->stopAllActions();
    gold_->setVisible(supply);
    gold_->setPosition(0.f, 70.f);
    if (!supply) return;
    if (!goldBob_ || !goldBob_->isFreeToRerun())
        goldBob_ = eng::RepeatForever::create(eng::Sequence::create(
            {eng::MoveBy::create(0.4f, eng::Vec2(0.f, 20.f)), eng::MoveBy::create(0.4f, eng::Vec2(0.f, -20.f))}));
    gold_->runAction(goldBob_.get());
}

void KRObstacle::setAppearPos() { setPosition(getPosByIndex(id_)); }

void KRObstacle::clearSupply() {
    // Only the sprite is hidden; type_ is unchanged, so isSupply() still returns true.
    if (gold_) gold_->setVisible(false);
}

void KRObstacle::playStone(const char* movement) {
    if (stone_) stone_->getAnimation()->play(movement);
}

float KRObstacle::wobbleDegrees(float gone) {
    const float g = std::clamp(gone, 0.f, 1.f);
    // The square keeps the swing small early on: 1.5 degrees at the start, 4.625 at half time, 14
    // at the end.
    return kWobbleFirstDegrees + (kWobbleLastDegrees - kWobbleFirstDegrees) * g * g;
}

void KRObstacle::update(float dt) {
    if (!wobbling_ || !stone_) return;
    wobbleTime_ += dt;
    // A total of zero or less counts as fully gone, which also avoids the division.
    const float gone = wobbleTotal_ > 0.f ? std::min(1.f, wobbleTime_ / wobbleTotal_) : 1.f;
    // The phase is summed frame by frame because the frequency rises, from 3 Hz through 6 at half
    // time to 9; computing it from the total time would make the swing jump.
    wobblePhase_ += dt * kTwoPi * (kWobbleFirstHertz + (kWobbleLastHertz - kWobbleFirstHertz) * gone);
    if (wobblePhase_ > kTwoPi) wobblePhase_ -= kTwoPi;
    stone_->setRotation(wobbleDegrees(gone) * std::sin(wobblePhase_));
    // Only the armature child tilts and sinks, so the node keeps the position given by its number.
    stone_->setPositionY(-kWobbleSink * gone * gone);
}

void KRObstacle::stopWobble() {
    if (!wobbling_) return;
    wobbling_ = false;
    if (stone_) {
        stone_->setRotation(0.f);
        stone_->setPositionY(0.f);
    }
}

void KRObstacle::shake(float seconds) {
    playStone(kLoop);
    wobbling_ = true;
    wobbleTime_ = 0.f;
    wobbleTotal_ = seconds;
    wobblePhase_ = 0.f;
    if (!breakAway_ || !breakAway_->isFreeToRerun()) {
        breakAwayDelay_ = eng::DelayTime::create(seconds);
        breakAway_ = eng::Sequence::create({breakAwayDelay_, eng::CallFunc::create([this] {
                                                stopWobble();
                                                playStone(kOut);
                                            })});
        // The tag lets revive() cancel the break-away without stopping the stone's other actions.
        breakAway_->setTag(kBreakAwayTag);
    }
    // A reused action still holds the delay of its last wobble, so the new time must be set before
    // it runs.
    breakAwayDelay_->setDuration(seconds);
    runAction(breakAway_.get());
}

void KRObstacle::revive() {
    // Left running, the pending break-away would crumble the stone after the revive. The number
    // and the gold's visibility stay as they were, so collected gold does not return.
    stopActionByTag(kBreakAwayTag);
    stopWobble();
    setVisible(true);
    setAppearPos();
    playStone(kIdle);
}
