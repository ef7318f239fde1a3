#pragma once
// The parsed armature description: bones at rest and movements made of key-frame tracks.
// Immutable once loaded; armatures share it, so unregistering a file never leaves one dangling.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct BoneData {
    std::string name;
    std::string parent;     // "" for a bone attached to the armature itself
    int parentIndex = -1;   // index in ArmatureData::bones, always below this bone's own
    float x = 0.f, y = 0.f;
    float rotation = 0.f;   // degrees, clockwise
    float scaleX = 1.f, scaleY = 1.f;
    int z = 0;              // draw order: higher on top; equal z keeps the order of the bones
    std::vector<std::string> displays;  // sprite-frame names
    int display = -1;       // shown at rest; -1 shows nothing
};

// A bone's local values at one key frame; the display index steps, everything else is interpolated.
struct KeyFrameData {
    int frame = 0;
    int display = -1;
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    float opacity = 255.f;  // 0-255
};

struct TrackData {
    std::string bone;
    int boneIndex = -1;
    std::vector<KeyFrameData> frames;  // never empty; starts at frame 0, strictly increasing
};

struct MovementData {
    std::string name;
    int duration = 1;  // frames
    bool loop = false;
    std::vector<TrackData> tracks;
};

struct ArmatureData {
    std::string name;
    float frameRate = 24.f;
    std::string atlasPlist;
    std::string atlasTexture;
    std::vector<BoneData> bones;        // parents before children
    std::vector<MovementData> movements;

    int boneIndex(const std::string& boneName) const {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == boneName) return int(i);
        return -1;
    }
    int movementIndex(const std::string& movementName) const {
        for (size_t i = 0; i < movements.size(); ++i)
            if (movements[i].name == movementName) return int(i);
        return -1;
    }
};

}  // namespace eng
