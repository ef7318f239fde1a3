#pragma once
// Custom events by name, dispatched synchronously: listeners in fixed-priority order, then
// registration order. A listener removed during a dispatch is not called again in it; one
// added during a dispatch waits for the next.
//
// Touches: one-by-one listeners; fixed priorities below 0 first, then scene-graph listeners
// (the node drawn on top first), then fixed priorities above 0. Only scene-graph listeners
// whose node is in the running scene hear touches. The back key goes to its listeners in the same
// order, until one uses it.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;

class EventDispatcher {
public:
    // Custom events.
    EventListenerCustom* addCustomEventListener(const std::string& name, EventListenerCustom::Callback cb,
                                                int fixedPriority = 1, Node* owner = nullptr);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority, Node* owner = nullptr);
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& name);
    void removeListenersForOwner(const Node* owner);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    size_t customListenerCount(const std::string& name) const;
    bool hasListenersForOwner(const Node* owner) const;
    // Registered listeners whose owner node has been destroyed (none when the dispatcher is
    // sound), and all registered listeners (for a count).
    std::vector<const EventListener*> listenersWithDestroyedOwner() const;
    size_t listenerCount() const;

    // Touches, in design points.
    void dispatchTouch(TouchPhase phase, int touchId, Vec2 location);
    void cancelAllTouches();
    // True when a listener used the key.
    bool dispatchBackKey();

    void clear();

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimed;
    };
    void registerListener(EventListener* listener, int priority, bool sceneGraph, Node* owner);
    // Registered, enabled listeners of kind T in touch order.
    template <class T>
    std::vector<T*> listenersInTouchOrder();
    void purgeRemoved();

    std::vector<RefPtr<EventListener>> listeners_;  // in registration order
    std::map<int, ActiveTouch> touches_;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
};

}  // namespace eng
