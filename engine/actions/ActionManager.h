#pragma once
// Runs every node's actions once per frame. A node with actions is kept alive (retained)
// until its last action ends or is removed; removing a node with cleanup removes its actions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActions(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // Actions started during a frame first step in the next one.
    void beginFrame(uint64_t frame) { frame_ = frame; }
    void update(float dt);
    void clear();

private:
    struct Entry {
        RefPtr<Action> action;
        uint64_t startFrame;
        bool started = false;
        bool removed = false;
    };
    struct Element {
        Node* target;  // retained while the element exists
        std::vector<Entry> entries;
        bool paused = false;
    };

    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void compact();

    std::vector<Element> elements_;
    // Emptied entry lists of targets whose last action ended, kept with their capacity so that a
    // node starting actions again (a jump, a wobble) costs no allocation.
    std::vector<std::vector<Entry>> spareEntries_;
    std::vector<Node*> toRelease_;
    uint64_t frame_ = 0;
    int updating_ = 0;
};

}  // namespace eng
