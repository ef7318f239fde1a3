/*
 * Delivers named events, touches and back-key presses to registered listeners. Each dispatch walks
 * its own list of RefPtr copies, so callbacks can add or remove listeners without disturbing it.
 * Removal clears registered_ and owner_; the walks check registered_ right before a call, and
 * purgeRemoved() erases the entries once no dispatch is running. Touches carry state: Began
 * records in touches_ which listeners claimed the touch, and the later phases go only to those.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace eng {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback cb) {
    auto* l = new EventListenerCustom();
    l->name_ = eventName;
    l->onEvent = std::move(cb);
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerBackKey* EventListenerBackKey::create(std::function<bool()> onBackKey) {
    auto* l = new EventListenerBackKey();
    l->onBackKey = std::move(onBackKey);
    l->autorelease();
    return l;
}

void EventDispatcher::registerListener(EventListener* listener, int priority, bool sceneGraph, Node* owner) {
    // A listener that is already registered is left alone: it keeps its first priority and owner
    // until it is removed.
    if (!listener || listener->registered_) return;
    listener->registered_ = true;
    listener->sceneGraph_ = sceneGraph;
    listener->priority_ = sceneGraph ? 0 : priority;
    listener->order_ = nextOrder_++;
    listener->owner_ = owner;
    listeners_.emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name, EventListenerCustom::Callback cb,
                                                            int fixedPriority, Node* owner) {
    EventListenerCustom* l = EventListenerCustom::create(name, std::move(cb));
    registerListener(l, fixedPriority, false, owner);
    return l;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority, Node* owner) {
    registerListener(listener, fixedPriority, false, owner);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // The node serves both as the owner and as the source of the listener's place in touch order.
    registerListener(listener, 0, true, node);
}

void EventDispatcher::purgeRemoved() {
    // dispatching_ is a counter because a callback may dispatch again; only the outermost dispatch
    // gets past this line, with the count back at 0.
    if (dispatching_) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return !l->registered_; }),
                     listeners_.end());
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    listener->owner_ = nullptr;
    // This may drop the last reference, so the listener is not touched after it.
    purgeRemoved();
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    for (auto& l : listeners_)
        if (auto* c = dynamic_cast<EventListenerCustom*>(l.get()); c && c->getEventName() == name) {
            c->registered_ = false;
            c->owner_ = nullptr;
        }
    purgeRemoved();
}

void EventDispatcher::removeListenersForOwner(const Node* owner) {
    // A null owner_ marks a listener without an owner, and a null argument would match all of
    // those.
    if (!owner) return;
    for (auto& l : listeners_)
        if (l->owner_ == owner) {
            l->registered_ = false;
            l->owner_ = nullptr;
        }
    // Touches in progress hold their own references to the listeners that claimed them, so these
    // are dropped here too.
    for (auto& [id, active] : touches_)
        active.claimed.erase(std::remove_if(active.claimed.begin(), active.claimed.end(),
                                            [](const RefPtr<EventListenerTouchOneByOne>& l) {
                                                return !l->registered_;
                                            }),
                             active.claimed.end());
    purgeRemoved();
}

bool EventDispatcher::hasListenersForOwner(const Node* owner) const {
    for (const auto& l : listeners_)
        if (l->registered_ && l->owner_ == owner) return true;
    return false;
}

std::vector<const EventListener*> EventDispatcher::listenersWithDestroyedOwner() const {
    std::vector<const EventListener*> found;
    // A match means the node was destroyed while its listener was still registered, since removal
    // resets owner_.
    for (const auto& l : listeners_)
        if (l->registered_ && l->owner_ && !Node::isAlive(l->owner_)) found.push_back(l.get());
    return found;
}

size_t EventDispatcher::listenerCount() const {
    size_t n = 0;
    // Entries removed during a dispatch are still in the list, so its size could be too high.
    for (const auto& l : listeners_)
        if (l->registered_) ++n;
    return n;
}

size_t EventDispatcher::customListenerCount(const std::string& name) const {
    size_t n = 0;
    for (const auto& l : listeners_)
        if (auto* c = dynamic_cast<EventListenerCustom*>(l.get()); c && c->registered_ && c->getEventName() == name)
            ++n;
    return n;
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    std::vector<RefPtr<EventListenerCustom>> targets;
    for (const auto& l : listeners_)
        if (auto* c = dynamic_cast<EventListenerCustom*>(l.get()); c && c->registered_ && c->getEventName() == name)
            targets.emplace_back(c);
    if (targets.empty()) return;
    // Listeners A, B and C, registered in that order with priorities 1, -1 and 1, are called as B,
    // A, C.
    std::stable_sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) {
        return a->priority_ < b->priority_ || (a->priority_ == b->priority_ && a->order_ < b->order_);
    });
    // The event keeps a reference to name, not a copy, so a callback must not hold on to the event
    // past the dispatch.
    EventCustom event(name, userData);
    ++dispatching_;
    for (auto& l : targets) {
        // Checked again at call time, so an earlier callback can still remove, disable or empty a
        // later listener.
        if (!l->registered_ || !l->enabled_ || !l->onEvent) continue;
        auto fn = l->onEvent;  // the call may replace or remove the listener
        fn(&event);
    }
    --dispatching_;
    purgeRemoved();
}

namespace {
// Numbers the nodes in draw order: children with negative z, the node itself, then the other
// children. A root with leaf children at z -1, 0 and 2 gives them 0, 2 and 3 and gets 1 itself.
// This relies on getChildren() being sorted by local z, because the first loop stops at the first
// child that is not negative.
void collectDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(kids[i], order);
    order.emplace(node, order.size());
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i], order);
}
}  // namespace

// Numbers the whole running scene anew on each call; without a running scene only fixed-priority
// listeners are left. The result holds raw pointers, which the callers put into RefPtrs before any
// callback runs.
template <class T>
std::vector<T*> EventDispatcher::listenersInTouchOrder() {
    std::unordered_map<const Node*, size_t> drawOrder;
    if (Scene* scene = Director::instance().getRunningScene()) collectDrawOrder(scene, drawOrder);
    struct Item {
        T* l;
        int group;        // 0: fixed < 0, 1: scene graph, 2: fixed > 0
        long long key;    // within group
        uint64_t order;
    };
    std::vector<Item> items;
    for (const auto& l : listeners_) {
        auto* t = dynamic_cast<T*>(l.get());
        if (!t || !t->registered_ || !t->enabled_) continue;
        if (t->sceneGraph_) {
            auto it = t->owner_ ? drawOrder.find(t->owner_) : drawOrder.end();
            if (it == drawOrder.end() || !t->owner_->isRunning()) continue;
            // Negated so that the node drawn last sorts first: draw positions 2 and 5 become -2
            // and -5, and -5 comes first.
            items.push_back({t, 1, -static_cast<long long>(it->second), t->order_});
        } else {
            // A fixed priority of 0 shares the last group and, with key 0, leads it.
            items.push_back({t, t->priority_ < 0 ? 0 : 2, t->priority_, t->order_});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.key != b.key) return a.key < b.key;
        return a.order < b.order;
    });
    std::vector<T*> out;
    out.reserve(items.size());
    for (const auto& it : items) out.push_back(it.l);
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 location) {
    ++dispatching_;
    if (phase == TouchPhase::Began) {
        ActiveTouch active;
        active.touch = RefPtr<Touch>(new Touch(touchId, location));
        active.touch->release();  // RefPtr holds the only reference
        std::vector<RefPtr<EventListenerTouchOneByOne>> order;
        for (auto* l : listenersInTouchOrder<EventListenerTouchOneByOne>()) order.emplace_back(l);
        for (auto& l : order) {
            if (!l->registered_ || !l->enabled_ || !l->onTouchBegan) continue;
            auto fn = l->onTouchBegan;
            if (fn(active.touch.get())) {
                active.claimed.push_back(l);
                // Listeners after this one are not asked, so they cannot claim the touch or hear
                // its later phases.
                if (l->isSwallowTouches()) break;
            }
        }
        // Stored after the callbacks, in place of any touch still held under the same id.
        touches_[touchId] = std::move(active);
    } else {
        auto it = touches_.find(touchId);
        if (it != touches_.end()) {
            ActiveTouch active = it->second;  // copy: callbacks may change touches_
            // Erased before the callbacks, so a cancelAllTouches() from one of them does not end
            // this touch a second time.
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(touchId);
            // The copy shares its Touch with the entry in touches_, so a move made here is still
            // there in the next phase.
            if (phase == TouchPhase::Moved) active.touch->moveTo(location);
            else if (active.touch->getLocation() != location) active.touch->moveTo(location);
            for (auto& l : active.claimed) {
                if (!l->registered_) continue;
                std::function<void(Touch*)> fn = phase == TouchPhase::Moved   ? l->onTouchMoved
                                                  : phase == TouchPhase::Ended ? l->onTouchEnded
                                                                               : l->onTouchCancelled;
                if (l->enabled_ && fn) fn(active.touch.get());
                // Ends the walk even when this listener is disabled and was not called.
                if (l->isSwallowTouches()) break;
            }
        }
    }
    --dispatching_;
    purgeRemoved();
}

void EventDispatcher::cancelAllTouches() {
    // The ids are copied because each dispatch erases from touches_. A callback may also have
    // ended another touch, hence the fresh lookup for each id.
    std::vector<int> ids;
    for (const auto& [id, active] : touches_) ids.push_back(id);
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it != touches_.end()) dispatchTouch(TouchPhase::Cancelled, id, it->second.touch->getLocation());
    }
}

bool EventDispatcher::dispatchBackKey() {
    std::vector<RefPtr<EventListenerBackKey>> order;
    for (auto* l : listenersInTouchOrder<EventListenerBackKey>()) order.emplace_back(l);
    bool used = false;
    ++dispatching_;
    for (auto& l : order) {
        if (!l->registered_ || !l->enabled_ || !l->onBackKey) continue;
        auto fn = l->onBackKey;  // the call may remove the listener
        if (fn()) {
            used = true;
            break;
        }
    }
    --dispatching_;
    purgeRemoved();
    return used;
}

void EventDispatcher::clear() {
    // A dispatch still under way holds its own references; the cleared flag keeps it from calling
    // these listeners.
    for (auto& l : listeners_) {
        l->registered_ = false;
        l->owner_ = nullptr;
    }
    listeners_.clear();
    touches_.clear();
}

}  // namespace eng
