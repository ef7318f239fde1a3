/*
 * Finds the key frame in force by binary search and blends its values towards the next one.
 */
#include "engine/armature/MovementSampler.h"

#include <algorithm>

namespace eng {

BonePose sampleTrack(const TrackData& track, double frame) {
    BonePose pose;
    const std::vector<KeyFrameData>& keys = track.frames;
    if (keys.empty()) return pose;
    // First key frame after `frame`; the one before it decides.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](double t, const KeyFrameData& k) { return t < double(k.frame); });
    // With keys at 0, 10 and 20, frame 12 finds the key at 20, so k is 1. The search needs keys in
    // ascending order.
    size_t k = after == keys.begin() ? 0 : size_t(after - keys.begin()) - 1;
    const KeyFrameData& a = keys[k];
    pose.display = a.display;
    pose.keyIndex = int(k);
    // The second test catches times before the first key, where f would be negative.
    if (k + 1 >= keys.size() || frame <= double(a.frame)) {
        pose.x = a.x;
        pose.y = a.y;
        pose.rotation = a.rotation;
        pose.scaleX = a.scaleX;
        pose.scaleY = a.scaleY;
        pose.opacity = a.opacity;
        return pose;
    }
    const KeyFrameData& b = keys[k + 1];
    // Here a.frame < frame < b.frame, so the divisor is positive; frame 12 between 10 and 20 gives
    // 0.2.
    const float f = float((frame - double(a.frame)) / double(b.frame - a.frame));
    auto mix = [f](float from, float to) { return from + (to - from) * f; };
    pose.x = mix(a.x, b.x);
    pose.y = mix(a.y, b.y);
    pose.rotation = mix(a.rotation, b.rotation);
    pose.scaleX = mix(a.scaleX, b.scaleX);
    pose.scaleY = mix(a.scaleY, b.scaleY);
    pose.opacity = mix(a.opacity, b.opacity);
    return pose;
}

}  // namespace eng
