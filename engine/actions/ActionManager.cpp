/*
 * Keeps a list of elements, one for each target with actions, and steps their entries by index in
 * update. Removal has two stages: the remove methods and a finished step mark entries as removed
 * and stop their actions, then compact erases the entries, drops elements left empty and releases
 * their targets. While update runs, updating_ holds compact back, so indexes stay valid when
 * call-backs add or remove actions. beginFrame has to set frame_ before update, since an entry
 * waits until its start frame is reached.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace eng {

namespace {
// Enough for every node of a busy screen that starts and ends actions, frame after frame.
constexpr size_t kMaxSpareEntryLists = 64;
}  // namespace

// A linear search. The result points into elements_, so adding or erasing an element makes it
// stale.
ActionManager::Element* ActionManager::find(const Node* target) {
    for (auto& e : elements_)
        if (e.target == target) return &e;
    return nullptr;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    for (const auto& e : elements_)
        if (e.target == target) return &e;
    return nullptr;
}

// The paused argument counts only when the target has no element yet; an existing element keeps
// its own pause state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        target->retain();
        elements_.push_back(Element{target, {}, paused});
        e = &elements_.back();
        if (!spareEntries_.empty()) {
            e->entries.swap(spareEntries_.back());
            spareEntries_.pop_back();
        }
    }
    // With frame_ at 10 the entry gets start frame 11: an update still in frame 10 skips it, and
    // the first one after beginFrame(11) starts it.
    e->entries.push_back(Entry{RefPtr<Action>(action), frame_ + 1});
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : elements_)
        for (auto& entry : e.entries)
            if (entry.action.get() == action && !entry.removed) {
                entry.removed = true;
                // An entry still waiting for its first step was never started, so it has nothing
                // to stop.
                if (entry.started) entry.action->stop();
            }
    compact();
}

void ActionManager::removeActionsByTag(int tag, const Node* target) {
    if (Element* e = find(target))
        for (auto& entry : e->entries)
            if (!entry.removed && entry.action->getTag() == tag) {
                entry.removed = true;
                if (entry.started) entry.action->stop();
            }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (Element* e = find(target))
        for (auto& entry : e->entries)
            if (!entry.removed) {
                entry.removed = true;
                if (entry.started) entry.action->stop();
            }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Element* e = find(target))
        for (const auto& entry : e->entries)
            if (!entry.removed && entry.action->getTag() == tag) return entry.action.get();
    return nullptr;
}

// Paused entries and ones waiting for their first step count too; only removed ones are left out.
size_t ActionManager::numberOfRunningActions(const Node* target) const {
    size_t n = 0;
    if (const Element* e = find(target))
        for (const auto& entry : e->entries)
            if (!entry.removed) ++n;
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::compact() {
    if (updating_) return;
    for (auto& e : elements_)
        e.entries.erase(std::remove_if(e.entries.begin(), e.entries.end(), [](const Entry& x) { return x.removed; }),
                        e.entries.end());
    for (size_t i = 0; i < elements_.size();) {
        if (elements_[i].entries.empty()) {
            toRelease_.push_back(elements_[i].target);
            if (elements_[i].entries.capacity() > 0 && spareEntries_.size() < kMaxSpareEntryLists)
                spareEntries_.push_back(std::move(elements_[i].entries));
            // The next element slides into index i, so i does not move on here.
            elements_.erase(elements_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Releasing may destroy a node, whose destructor comes back here: release last.
    while (!toRelease_.empty()) {
        Node* n = toRelease_.back();
        // Taken off the list before the release: a nested compact works on the same toRelease_ and
        // would otherwise release this node a second time.
        toRelease_.pop_back();
        n->release();
    }
}

void ActionManager::update(float dt) {
    ++updating_;
    // Elements and entries added during this step are not stepped (their start frame is later);
    // access by index because call-backs may add elements.
    for (size_t ei = 0; ei < elements_.size(); ++ei) {
        if (elements_[ei].paused) continue;
        for (size_t ai = 0; ai < elements_[ei].entries.size(); ++ai) {
            // A call-back of an earlier action may have paused this target in mid-step.
            if (elements_[ei].paused) break;
            Entry& entry = elements_[ei].entries[ai];
            if (entry.removed || entry.startFrame > frame_) continue;
            RefPtr<Action> action = entry.action;  // alive even if removed during its step
            Node* target = elements_[ei].target;
            if (!entry.started) {
                entry.started = true;
                action->startWithTarget(target);
            }
            double left = action->advance(dt);
            if (left >= 0) {
                // Entry references may be stale after the call: look the action up again.
                for (auto& x : elements_[ei].entries)
                    if (x.action.get() == action.get() && !x.removed) {
                        // An entry removed during the step was already stopped by its remover, so
                        // only live ones are stopped here.
                        x.removed = true;
                        action->stop();
                    }
            }
        }
    }
    --updating_;
    compact();
}

void ActionManager::clear() {
    for (auto& e : elements_)
        for (auto& entry : e.entries)
            if (entry.started && !entry.removed) entry.action->stop();
    // Swapped out first, so that code run by a release finds elements_ empty rather than a list
    // that is being walked.
    std::vector<Element> old;
    old.swap(elements_);
    for (auto& e : old) e.target->release();
    frame_ = 0;
}

}  // namespace eng
