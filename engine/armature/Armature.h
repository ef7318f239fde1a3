#pragma once
// A skeletal animation node: the bones of a registered armature description, drawn in the
// description's draw order, and the animation that plays its movements.
//
// The bones hang below an inner skeleton node; the armature's content size is the bounds of
// the bones' pictures at rest, and its anchor point is chosen so that the skeleton's origin sits
// at the armature's position.
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/nodes/Node.h"

namespace eng {

class Armature : public Node {
public:
    // Null (logged once per name) when no armature of that name is registered.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);
    ~Armature() override;

    const std::string& getArmatureName() const { return armatureName_; }
    const ArmatureData& getArmatureData() const { return *data_; }
    ArmatureAnimation* getAnimation() const { return animation_.get(); }

    Bone* getBone(const std::string& boneName) const;
    // In the description's order (parents before children).
    const std::vector<Bone*>& getBones() const { return bones_; }
    Bone* getBoneAt(int index) const;
    // The inner node the root bones hang from.
    Node* getSkeleton() const { return skeleton_; }

    // Bounds of the pictures the bones show now, in the armature's own (content) space.
    Rect getBonesBoundingBox() const;
    // Puts every bone back to its rest values (a forced display stays).
    void resetBonesToRest();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;

private:
    // Each bone's transform into the armature's content space, in bone order; visibility too.
    void boneTransforms(const Affine& armatureToTarget, std::vector<Affine>& out, std::vector<bool>& shown) const;

    std::string armatureName_;
    std::shared_ptr<const ArmatureData> data_;
    RefPtr<ArmatureAnimation> animation_;
    Node* skeleton_ = nullptr;        // a child of the armature
    std::vector<Bone*> bones_;        // retained
    std::vector<size_t> drawOrder_;   // bone indices by z, then bone order
    // The bones' transforms and visibility of the frame being drawn, kept so that drawing a frame
    // allocates nothing once they have grown to the bone count.
    std::vector<Affine> drawnTransforms_;
    std::vector<bool> drawnShown_;
};

}  // namespace eng
