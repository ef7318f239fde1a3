#pragma once
// Plays an armature's movements: time advances by dt × speed scale × the data's frame rate in
// the armature's per-frame update, key frames are interpolated onto the bones, and movement
// events go to one call-back. Events are delivered from the update, never from inside play().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Ref.h"

namespace eng {

class Armature;

enum class MovementEventType {
    Start,         // a movement started playing (reported in its first update)
    Complete,      // a non-looping movement reached its last frame; it stays there
    LoopComplete,  // a looping movement wrapped round to its first frame
};

using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string& movementId)>;

class ArmatureAnimation : public Ref {
public:
    // Owned by `armature`, which it does not retain.
    static ArmatureAnimation* create(Armature* armature, std::shared_ptr<const ArmatureData> data);
    ArmatureAnimation();
    bool init(Armature* armature, std::shared_ptr<const ArmatureData> data);

    // Starts `movementName` at its first frame (restarting it when it is the current one).
    // durationTo: blend length in frames, -1 for the default (kept, not blended). loop: -1 takes
    // the movement's own setting, 0 plays once, above 0 loops. An unknown name is logged and
    // changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    void playWithIndex(int movementIndex, int durationTo = -1, int loop = -1);
    // Ends playback where it is, with no event; the pose and the current movement's name stay.
    void stop();
    void pause();
    void resume();
    // Non-negative multiplier of the playback speed (1 by default).
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    // The current movement's name; "" before the first play.
    const std::string& getCurrentMovementID() const;
    // A movement is advancing: started, not completed, stopped or paused.
    bool isPlaying() const { return movement_ && !complete_ && !stopped_ && !paused_; }
    bool isPaused() const { return paused_; }
    // The current non-looping movement has reached its last frame.
    bool isComplete() const { return complete_; }
    bool isLooping() const { return looping_; }
    int getDurationTo() const { return durationTo_; }
    // The position in the current movement, in frames (fractional).
    double getCurrentFrame() const { return time_; }

    std::vector<std::string> getMovementNames() const;
    size_t getMovementCount() const { return data_ ? data_->movements.size() : 0; }

    void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }

    // Advances by dt seconds and applies the pose; called by the armature's per-frame update.
    void update(float dt);

private:
    void startMovement(int movementIndex, int durationTo, int loop);
    void applyPose();

    Armature* armature_ = nullptr;
    std::shared_ptr<const ArmatureData> data_;
    const MovementData* movement_ = nullptr;
    std::vector<int> appliedKey_;  // per track: the key frame whose display was applied last
    double time_ = 0;              // frames
    float speedScale_ = 1.f;
    int durationTo_ = -1;
    bool looping_ = false;
    bool complete_ = false;
    bool stopped_ = false;
    bool paused_ = false;
    bool startPending_ = false;
    uint64_t startFrame_ = 0;      // the director frame in which the movement was started
    uint64_t generation_ = 0;      // bumped by every play and stop
    MovementEventCallback callback_;
};

}  // namespace eng
