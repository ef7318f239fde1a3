#pragma once
// One bone of an armature: a node placed in its parent bone's space, with a list of displays
// (sprite frames) of which at most one is shown, by a child sprite centred on the bone's origin.
// Bones are drawn by their armature in its draw order, not by the usual child walk.
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/nodes/Node.h"

namespace eng {

class Sprite;
class SpriteFrame;

class Bone : public Node {
public:
    // A bone at rest as `data` describes it; its displays are looked up in the sprite-frame cache.
    static Bone* create(const BoneData& data);
    using Node::init;
    bool init(const BoneData& data);

    const std::string& getBoneName() const { return boneName_; }
    // The parent bone; null for a bone attached to the armature itself.
    Bone* getParentBone() const { return parentBone_; }
    void setParentBone(Bone* parent) { parentBone_ = parent; }
    int getDrawZ() const { return drawZ_; }

    // Puts `frame` at display `index`: an existing index is replaced, any index past the end
    // (or a negative one) appends.
    void addDisplay(SpriteFrame* frame, int index);
    void addDisplay(const std::string& frameName, int index);
    // Shows display `index` (-1 shows nothing). With `force` the bone keeps this display while
    // movements play, instead of switching at their key frames, until a later call without it.
    void changeDisplayWithIndex(int index, bool force);
    int getDisplayIndex() const { return displayIndex_; }
    int getDisplayCount() const { return int(displays_.size()); }
    // Null for an index out of range or a display whose frame was not found.
    SpriteFrame* getDisplayFrame(int index) const;
    // The sprite showing the current display; null until the bone has shown a picture.
    Sprite* getDisplaySprite() const { return sprite_; }
    bool isDisplayForced() const { return displayForced_; }

    // Movement playback.
    void resetToRest();
    void setMovementDisplay(int index);  // ignored while a display is forced
    void setDisplayOpacity(uint8_t opacity);
    uint8_t getDisplayOpacity() const { return displayOpacity_; }

    // The shown picture's rectangle in the bone's space; false when nothing is shown.
    bool getDisplayRect(Rect& out) const;
    void drawDisplay(Renderer& renderer, const Affine& boneToWorld);
    void visit(Renderer& renderer, const Affine& parentToWorld) override;

private:
    void showDisplay(int index);

    std::string boneName_;
    BoneData rest_;
    Bone* parentBone_ = nullptr;
    int drawZ_ = 0;
    std::vector<RefPtr<SpriteFrame>> displays_;
    int displayIndex_ = -1;
    bool displayForced_ = false;
    uint8_t displayOpacity_ = 255;
    Sprite* sprite_ = nullptr;  // a child of this bone
};

}  // namespace eng
