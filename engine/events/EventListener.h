#pragma once
// Listeners: custom events by name, one-by-one touches and the back key.
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace eng {

class Node;
class Touch;

class EventCustom {
public:
    EventCustom(const std::string& name, void* userData) : name_(name), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    const std::string& name_;
    void* userData_;
};

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // Fixed priority (lower runs first), or 0 for scene-graph priority.
    int getFixedPriority() const { return priority_; }
    // The node the listener belongs to: it goes away at the latest when that node is destroyed.
    Node* getOwner() const { return owner_; }

protected:
    friend class EventDispatcher;
    EventListener() = default;
    bool enabled_ = true;
    bool registered_ = false;
    bool sceneGraph_ = false;
    int priority_ = 0;
    uint64_t order_ = 0;
    Node* owner_ = nullptr;
};

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;
    static EventListenerCustom* create(const std::string& eventName, Callback cb);
    const std::string& getEventName() const { return name_; }
    Callback onEvent;

private:
    std::string name_;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    // Began returns true to claim the touch: only claiming listeners hear its later phases.
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    // A claiming listener that swallows keeps the touch from the listeners after it.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

// The device's back key. Listeners hear it in touch order (the node drawn on top first); the
// first that returns true has used it and the others do not hear it.
class EventListenerBackKey : public EventListener {
public:
    static EventListenerBackKey* create(std::function<bool()> onBackKey);
    std::function<bool()> onBackKey;
};

}  // namespace eng
