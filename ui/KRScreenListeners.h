#pragma once
// The custom-event listeners one screen registers (fixed priority 1), kept so that the screen
// removes exactly its own ones before it hands over; listeners of other layers on the same events
// stay. Whatever is left goes with the holder.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"

namespace eng {
class Node;
}  // namespace eng

class KRScreenListeners {
public:
    static constexpr int kPriority = 1;

    // `owner` is the screen: the dispatcher drops its listeners at the latest when it is destroyed.
    explicit KRScreenListeners(eng::Node* owner) : owner_(owner) {}
    ~KRScreenListeners();
    KRScreenListeners(const KRScreenListeners&) = delete;
    KRScreenListeners& operator=(const KRScreenListeners&) = delete;

    void add(const std::string& eventName, eng::EventListenerCustom::Callback callback);
    void removeAll();

    bool empty() const { return listeners_.empty(); }
    size_t size() const { return listeners_.size(); }

private:
    eng::Node* owner_;
    std::vector<eng::RefPtr<eng::EventListenerCustom>> listeners_;
};
