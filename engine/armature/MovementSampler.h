#pragma once
// A bone's values on one track at a time in frames: linear between key frames, held after the
// last one; the display comes from the key frame at or before that time.
#include "engine/armature/ArmatureData.h"

namespace eng {

struct BonePose {
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    float opacity = 255.f;
    int display = -1;
    int keyIndex = 0;  // the key frame at or before the time
};

// `track.frames` must not be empty (the reader guarantees it); times before 0 read frame 0.
BonePose sampleTrack(const TrackData& track, double frame);

}  // namespace eng
