/*
 * Keeps a tree of reference-counted nodes and carries transforms, opacity, colour and life-cycle
 * events down through it. A parent holds a reference to its children, while a child's parent
 * pointer holds none. Adding to a running parent enters the child, and removal reverses that
 * before the reference is dropped. Changes of order just mark the child list, which is sorted when
 * it is next read through getChildren(). Actions and timers live in the director's managers, keyed
 * by node, and are paused while the node is not running.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/ChildrenSnapshot.h"

namespace eng {

namespace {
// Shared by all parents and increased for each add or re-order, so siblings with equal z order
// draw in the order they arrived.
uint64_t g_nextArrival = 1;

// Every node between its construction and its destruction. Never destroyed, so that nodes
// released during static destruction still find it.
std::unordered_set<const Node*>& liveNodes() {
    static auto* nodes = new std::unordered_set<const Node*>();
    return *nodes;
}
}  // namespace

Node::Node() { liveNodes().insert(this); }

// Looks up the address without dereferencing it, so the pointer may belong to a node that has
// already been destroyed.
bool Node::isAlive(const Node* node) { return node && liveNodes().count(node) != 0; }

size_t Node::liveCount() { return liveNodes().size(); }

std::vector<const Node*> Node::allAlive() { return {liveNodes().begin(), liveNodes().end()}; }

Node* Node::create() { return makeAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    // Removed first, so isAlive() already answers false while the rest of the destructor runs.
    liveNodes().erase(this);
    Director& director = Director::instance();
    director.actionManager().removeAllActionsFromTarget(this);
    director.scheduler().unscheduleAllForTarget(this);
    director.eventDispatcher().removeListenersForOwner(this);
    for (Node* child : children_) {
        // Actions and timers given to a child off the screen hold it: stopped here, it goes
        // with its parent instead of living on detached.
        child->cleanup();
        // Someone else may still hold the child, so it must not keep a pointer to this dying
        // parent.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    // A node has one parent at a time: it must be removed from the old one first. The refused call
    // changes neither tree.
    if (child->parent_) {
        log("Node::addChild: child already has a parent");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    // The child's displayed values depend on its parent, so they are worked out anew for the whole
    // subtree before the child can be drawn or entered.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // Comes last, so the child's hooks see it fully attached. Under a parent that is not running,
    // the child waits for the parent's onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before the add, so the child's onEnter() can already read its tag.
    child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The exit hooks run while the parent pointer is still set, so they can reach the parent. A
    // child of a parent that is not running gets none.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers stay registered and paused, and resume if the child
    // is added to a running parent again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Find again: the exit hooks may have changed the list.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    // This may destroy the child, so it must not be touched afterwards unless the caller holds a
    // reference.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

// Takes the last child until the list is empty, so children added by exit hooks along the way are
// removed as well.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) removeChild(children_.back(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Searches direct children in drawing order, so with duplicate tags the one drawn first is
// returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // Insertion sort: the list is sorted but for the children added or re-ordered since, so
    // this is about linear, and unlike a stable sort it needs no buffer (no allocation).
    // Arrival numbers are unique, so the order is total and the same as any sort's.
    auto before = [](const Node* a, const Node* b) {
        return a->localZOrder_ < b->localZOrder_ ||
               (a->localZOrder_ == b->localZOrder_ && a->orderOfArrival_ < b->orderOfArrival_);
    };
    for (size_t i = 1; i < children_.size(); ++i) {
        Node* n = children_[i];
        size_t j = i;
        // With z orders 0, 2, 1 the last node moves past the 2 and stops at the 0, which takes one
        // shift.
        for (; j > 0 && before(n, children_[j - 1]); --j) children_[j] = children_[j - 1];
        children_[j] = n;
    }
    childrenDirty_ = false;
}

// Returns the live list, not a copy. Code that may add, remove or re-order children while walking
// it needs a snapshot.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

// Starts at the other node's parent, so a node does not count as its own ancestor.
bool Node::isAncestorOf(const Node* other) const {
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    if (parent_) {
        // A fresh arrival number puts the node in front of the siblings already at its new z
        // order. Setting the same z again returns above and does not move it.
        orderOfArrival_ = g_nextArrival++;
        parent_->childrenDirty_ = true;
    }
}

// ---- geometry ----

void Node::setPosition(const Vec2& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2& a) { anchorPoint_ = a; }
void Node::setContentSize(const Size& s) { contentSize_ = s; }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

Affine Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = position_;
    // The offset makes the position name the bottom-left corner. For a 100 by 50 node at (0, 0)
    // with a centred anchor, pos becomes (50, 25), and the unrotated, unscaled node starts at (0,
    // 0).
    if (ignoreAnchorForPosition_) pos += anchor;
    float rad = degToRad(rotation_);
    float c = std::cos(rad), s = std::sin(rad);
    // translate(pos) * rotate(clockwise) * scale * translate(-anchor)
    Affine m;
    m.a = c * scaleX_;
    // The sign makes positive degrees turn clockwise with y up: at 90 degrees the point (1, 0)
    // maps to (0, -1).
    m.b = -s * scaleX_;
    m.c = s * scaleY_;
    m.d = c * scaleY_;
    // Subtracting the mapped anchor makes the anchor point land exactly on pos, so rotation and
    // scale turn about it.
    m.tx = pos.x - (m.a * anchor.x + m.c * anchor.y);
    m.ty = pos.y - (m.b * anchor.x + m.d * anchor.y);
    return m;
}

Affine Node::getNodeToWorldTransform() const {
    Affine m = getNodeToParentTransform();
    // Each parent is applied outside what has been gathered so far, up to the root. Nothing is
    // cached, so the cost grows with the node's depth.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform().concat(m);
    return m;
}

Affine Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

namespace {
// The axis-aligned bounds of a content rectangle of `size` mapped by `m`.
Rect boundsOf(const Affine& m, const Size& size) {
    // All four corners are mapped, since after a rotation any of them can be the extreme one. A
    // 100 by 50 node turned by 90 degrees has bounds 50 wide and 100 high.
    Vec2 pts[4] = {m.apply({0, 0}), m.apply({size.width, 0}), m.apply({size.width, size.height}),
                   m.apply({0, size.height})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}
}  // namespace

Rect Node::getBoundingBox() const { return boundsOf(getNodeToParentTransform(), contentSize_); }

Rect Node::getWorldBoundingBox() const { return boundsOf(getNodeToWorldTransform(), contentSize_); }

// ---- looks ----

void Node::setVisible(bool visible) { visible_ = visible; }

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Without a cascading parent the factor is 255, which leaves the node's own opacity unchanged.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // An opacity of 128 under a parent shown at 128 gives 128 * 128 / 255 = 64. Integer division
    // rounds down at each level.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    for (Node* c : children_) c->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    // The children are refreshed at once: with cascading switched off they return to their own
    // opacity, multiplied by 255 / 255.
    for (Node* c : children_) c->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor((parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::white());
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Works per channel like opacity, with white as the neutral parent colour.
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                              static_cast<uint8_t>(color_.g * parentColor.g / 255),
                              static_cast<uint8_t>(color_.b * parentColor.b / 255));
    for (Node* c : children_) c->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    for (Node* c : children_) c->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
}

// ---- lifecycle ----

void Node::onEnter() {
    // Set before the children are entered: a child that a hook adds meanwhile is missing from the
    // snapshot and is entered by addChild() instead.
    running_ = true;
    Director::instance().scheduler().resumeTarget(this);
    Director::instance().actionManager().resumeTarget(this);
    // Copy: a child's hook may change the list.
    const ChildrenSnapshot kids(getChildren());
    // All are retained before the first hook runs, so a child that a sibling's hook removes still
    // exists when the loop reaches it.
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // Skips children that a hook has removed, and those it has removed and added again, which
        // have been entered already.
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    const ChildrenSnapshot kids(getChildren());
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExitTransitionDidStart() {
    const ChildrenSnapshot kids(getChildren());
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
        c->release();
    }
}

void Node::onExit() {
    // Cleared first, so that whatever the node schedules or runs from here on starts paused. The
    // managers pause the existing work instead of dropping it, and onEnter() resumes it.
    running_ = false;
    Director::instance().scheduler().pauseTarget(this);
    Director::instance().actionManager().pauseTarget(this);
    const ChildrenSnapshot kids(getChildren());
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this && c->running_) c->onExit();
        c->release();
    }
}

// Drops the actions and timers of the whole subtree for good, unlike the pause in onExit().
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* c : children_) c->cleanup();
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node off the screen is added paused and starts when onEnter() resumes
    // the target.
    Director::instance().actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::instance().actionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return Director::instance().actionManager().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActions(this);
}

// ---- scheduling ----

void Node::scheduleUpdate(int priority) {
    Scheduler& s = Director::instance().scheduler();
    // The callback captures a bare `this`. The destructor unschedules the node, so the callback
    // must not be registered under another target.
    s.scheduleUpdate(this, priority, [this](float dt) { update(dt); });
    // Comes after the scheduling call, so the new entry is there to be paused. schedule() and
    // scheduleOnce() keep the same order.
    if (!running_) s.pauseTarget(this);
}

void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return Director::instance().scheduler().isUpdateScheduled(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Scheduler& s = Director::instance().scheduler();
    s.schedule(this, key, std::move(fn), interval);
    if (!running_) s.pauseTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Scheduler& s = Director::instance().scheduler();
    s.scheduleOnce(this, key, std::move(fn), delay);
    if (!running_) s.pauseTarget(this);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return Director::instance().scheduler().isScheduled(this, key); }

void Node::unscheduleAllCallbacks() { Director::instance().scheduler().unscheduleAllForTarget(this); }

// ---- drawing ----

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    // Hides the whole subtree. Timers and actions go on, since visibility does not touch the
    // running state.
    if (!visible_) return;
    Affine world = parentToWorld.concat(getNodeToParentTransform());
    // This refers to the live list, so drawing code must not add, remove or re-order children.
    const auto& kids = getChildren();
    size_t i = 0;
    // Sorted order puts negative z first: children at -1, 0 and 2 draw as -1, then this node
    // itself, then 0 and 2 on top of it.
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) kids[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const Affine&) {}

// Searches depth first in drawing order and tests a child before its descendants. The root itself
// is not tested, and the predicate must not change the tree during the walk.
Node* findDescendant(Node* root, const std::function<bool(Node*)>& pred) {
    if (!root) return nullptr;
    for (Node* c : root->getChildren()) {
        if (pred(c)) return c;
        if (Node* found = findDescendant(c, pred)) return found;
    }
    return nullptr;
}

}  // namespace eng
