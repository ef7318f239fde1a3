/*
 * Builds a tree of bones from named data, animates it and draws it. Bones are linked to their
 * parents as nodes, but the armature computes their transforms itself and draws them in one flat
 * order, so a child bone can lie behind its parent. The same transform pass also serves the
 * bounding box, which init uses to set the content size and anchor. Updates are scheduled only
 * between onEnter and onExit.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cfloat>

#include "engine/armature/ArmatureDataManager.h"

namespace eng {

Armature* Armature::create(const std::string& name) { return makeAutoreleased<Armature>(name); }

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    data_ = ArmatureDataManager::instance().getArmatureData(name);
    if (!data_) {
        ArmatureDataManager::instance().logOnce("armature:" + name, "Armature: no armature data named '" + name + "'");
        return false;
    }
    armatureName_ = name;
    setName(name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    skeleton_ = Node::create();
    skeleton_->setCascadeOpacityEnabled(true);
    skeleton_->setCascadeColorEnabled(true);
    addChild(skeleton_);

    for (const BoneData& boneData : data_->bones) {
        Bone* bone = Bone::create(boneData);
        if (!bone) return false;
        // The armature keeps its own reference besides the one from the node tree, and the
        // destructor releases it, also when init stops halfway.
        bone->retain();
        bones_.push_back(bone);
        // Reads a bone that is already in the list, so the data must place each parent before its
        // children; boneTransforms needs the same order.
        Bone* parent = boneData.parentIndex >= 0 ? bones_[size_t(boneData.parentIndex)] : nullptr;
        bone->setParentBone(parent);
        if (parent)
            parent->addChild(bone);
        else
            skeleton_->addChild(bone);
    }
    for (size_t i = 0; i < bones_.size(); ++i) drawOrder_.push_back(i);
    // A stable sort keeps the data's order for equal depths: depths 1, 0, 1 give the order 1, 0,
    // 2.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [this](size_t a, size_t b) { return bones_[a]->getDrawZ() < bones_[b]->getDrawZ(); });

    animation_ = ArmatureAnimation::create(this, data_);
    if (!animation_) return false;

    // Content size from the rest pose; the anchor keeps the skeleton's origin at the position.
    Rect box = getBonesBoundingBox();
    setContentSize(box.size);
    // An empty box would divide by zero, so the anchor and skeleton then stay as they are. A box
    // from (-20, -10) of 80 by 40 gives the anchor (0.25, 0.25) and moves the skeleton to (20,
    // 10), which puts the box's lower corner at (0, 0).
    if (box.size.width > 0.f && box.size.height > 0.f) {
        setAnchorPoint(Vec2(-box.origin.x / box.size.width, -box.origin.y / box.size.height));
        skeleton_->setPosition(Vec2(-box.origin.x, -box.origin.y));
    }
    return true;
}

Armature::~Armature() {
    for (Bone* bone : bones_) bone->release();
}

Bone* Armature::getBone(const std::string& boneName) const {
    if (!data_) return nullptr;
    return getBoneAt(data_->boneIndex(boneName));
}

Bone* Armature::getBoneAt(int index) const {
    if (index < 0 || size_t(index) >= bones_.size()) return nullptr;
    return bones_[size_t(index)];
}

void Armature::resetBonesToRest() {
    for (Bone* bone : bones_) bone->resetToRest();
}

void Armature::boneTransforms(const Affine& armatureToTarget, std::vector<Affine>& out,
                              std::vector<bool>& shown) const {
    const Affine skeletonToTarget = armatureToTarget.concat(skeleton_->getNodeToParentTransform());
    out.resize(bones_.size());
    shown.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const int parent = data_->bones[i].parentIndex;
        const Affine& base = parent >= 0 ? out[size_t(parent)] : skeletonToTarget;
        // One pass is enough because the parent's entry is already filled in. With offsets alone,
        // a skeleton at (20, 10), a root bone at (5, 0) and its child at (0, 30) give (25, 10) and
        // (25, 40).
        out[i] = base.concat(bones_[i]->getNodeToParentTransform());
        // Visibility is inherited: hiding a bone hides everything below it, and hiding the
        // skeleton hides all bones.
        shown[i] = bones_[i]->isVisible() && (parent >= 0 ? shown[size_t(parent)] : skeleton_->isVisible());
    }
}

Rect Armature::getBonesBoundingBox() const {
    std::vector<Affine> transforms;
    std::vector<bool> shown;
    boneTransforms(Affine::identity(), transforms, shown);
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    bool any = false;
    for (size_t i = 0; i < bones_.size(); ++i) {
        Rect r;
        if (!shown[i] || !bones_[i]->getDisplayRect(r)) continue;
        // All four corners are needed, since a rotated rectangle can have its extremes at any of
        // them.
        const Vec2 corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
        for (const Vec2& c : corners) {
            const Vec2 p = transforms[i].apply(c);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        any = true;
    }
    // With no visible display the limits still hold their start values, so an empty rectangle is
    // returned instead.
    if (!any) return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) {
    // The animation keeps the armature alive while it reports events; nothing may follow.
    animation_->update(dt);
}

void Armature::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!visible_) return;
    const Affine world = parentToWorld.concat(getNodeToParentTransform());
    const auto& kids = getChildren();
    size_t i = 0;
    // Children with a negative z order are drawn behind the bones and the rest in front, which
    // expects the list to be sorted. The skeleton is skipped in both loops, or its bones would be
    // visited as ordinary nodes as well.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        if (kids[i] != skeleton_) kids[i]->visit(renderer, world);
    draw(renderer, world);
    boneTransforms(world, drawnTransforms_, drawnShown_);
    for (size_t index : drawOrder_)
        if (drawnShown_[index]) bones_[index]->drawDisplay(renderer, drawnTransforms_[index]);
    for (; i < kids.size(); ++i)
        if (kids[i] != skeleton_) kids[i]->visit(renderer, world);
}

}  // namespace eng
