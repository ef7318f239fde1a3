#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/MovementSampler.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace eng {

namespace {
// Slack for time sums that should land exactly on the last frame (frames).
constexpr double kFrameEpsilon = 1e-6;
// A huge step (a stalled clock) reports at most this many wraps at once.
constexpr double kMaxWrapsReported = 16;
}  // namespace

ArmatureAnimation::ArmatureAnimation() = default;

ArmatureAnimation* ArmatureAnimation::create(Armature* armature, std::shared_ptr<const ArmatureData> data) {
    return makeAutoreleased<ArmatureAnimation>(armature, std::move(data));
}

bool ArmatureAnimation::init(Armature* armature, std::shared_ptr<const ArmatureData> data) {
    if (!armature || !data) return false;
    armature_ = armature;
    data_ = std::move(data);
    return true;
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const int index = data_->movementIndex(movementName);
    if (index < 0) {
        log("ArmatureAnimation: armature '%s' has no movement '%s'", data_->name.c_str(), movementName.c_str());
        return;
    }
    startMovement(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int movementIndex, int durationTo, int loop) {
    if (movementIndex < 0 || size_t(movementIndex) >= data_->movements.size()) {
        log("ArmatureAnimation: armature '%s' has no movement %d", data_->name.c_str(), movementIndex);
        return;
    }
    startMovement(movementIndex, durationTo, loop);
}

void ArmatureAnimation::startMovement(int movementIndex, int durationTo, int loop) {
    ++generation_;
    movement_ = &data_->movements[size_t(movementIndex)];
    durationTo_ = durationTo;
    looping_ = loop < 0 ? movement_->loop : loop > 0;
    time_ = 0;
    complete_ = stopped_ = paused_ = false;
    startPending_ = true;
    startFrame_ = Director::instance().getTotalFrames();
    appliedKey_.assign(movement_->tracks.size(), -1);
    armature_->resetBonesToRest();
    applyPose();
}

void ArmatureAnimation::stop() {
    if (!movement_) return;
    ++generation_;
    stopped_ = true;
    startPending_ = false;
}

void ArmatureAnimation::pause() { paused_ = true; }

void ArmatureAnimation::resume() { paused_ = false; }

void ArmatureAnimation::setSpeedScale(float scale) {
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        log("ArmatureAnimation: speed scale %g ignored", double(scale));
        return;
    }
    speedScale_ = scale;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string kNone;
    return movement_ ? movement_->name : kNone;
}

std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> names;
    for (const MovementData& m : data_->movements) names.push_back(m.name);
    return names;
}

void ArmatureAnimation::applyPose() {
    for (size_t i = 0; i < movement_->tracks.size(); ++i) {
        const TrackData& track = movement_->tracks[i];
        Bone* bone = armature_->getBoneAt(track.boneIndex);
        if (!bone) continue;
        const BonePose pose = sampleTrack(track, time_);
        bone->setPosition(Vec2(pose.x, pose.y));
        bone->setRotation(pose.rotation);
        bone->setScale(pose.scaleX, pose.scaleY);
        bone->setDisplayOpacity(uint8_t(std::lround(std::clamp(pose.opacity, 0.f, 255.f))));
        // The display switches only when a key frame is reached, so a display set by hand
        // stays until the movement's next display key frame.
        if (pose.keyIndex != appliedKey_[i]) {
            appliedKey_[i] = pose.keyIndex;
            bone->setMovementDisplay(pose.display);
        }
    }
}

void ArmatureAnimation::update(float dt) {
    if (!movement_ || stopped_ || paused_ || complete_) return;
    // A movement started during this frame first advances in the next one.
    if (Director::instance().getTotalFrames() == startFrame_) return;

    MovementEventType events[2 + size_t(kMaxWrapsReported)];
    size_t eventCount = 0;
    if (startPending_) {
        startPending_ = false;
        events[eventCount++] = MovementEventType::Start;
    }

    const double step = double(dt) * double(speedScale_) * double(data_->frameRate);
    if (std::isfinite(step) && step > 0) time_ += step;
    const double duration = double(movement_->duration);
    if (time_ + kFrameEpsilon >= duration) {
        if (looping_) {
            const double wraps = std::floor((time_ + kFrameEpsilon) / duration);
            time_ = std::fmod(time_, duration);
            if (time_ + kFrameEpsilon >= duration) time_ = 0;
            // Passing the first frame again re-applies its displays.
            std::fill(appliedKey_.begin(), appliedKey_.end(), -1);
            for (double n = 0; n < std::min(wraps, kMaxWrapsReported); ++n)
                events[eventCount++] = MovementEventType::LoopComplete;
        } else {
            time_ = duration;
            complete_ = true;
            events[eventCount++] = MovementEventType::Complete;
        }
    }
    applyPose();

    if (eventCount == 0 || !callback_) return;
    // The call-back may remove the armature, replace its parent's tree or play another movement:
    // keep the armature (and so this animation) alive, and stop once the playback was replaced.
    RefPtr<Armature> keepAlive(armature_);
    const uint64_t generation = generation_;
    const std::string movementId = movement_->name;
    for (size_t i = 0; i < eventCount; ++i) {
        if (generation_ != generation || !callback_) break;
        MovementEventCallback callback = callback_;  // it may replace itself
        callback(armature_, events[i], movementId);
    }
}

}  // namespace eng
