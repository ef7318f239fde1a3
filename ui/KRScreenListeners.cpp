/*
 * Registers listeners with the engine's dispatcher and holds a reference to each, so that removal
 * goes by listener object and not by event name.
 */
#include "ui/KRScreenListeners.h"

#include "engine/director/Director.h"

KRScreenListeners::~KRScreenListeners() { removeAll(); }

void KRScreenListeners::add(const std::string& eventName, eng::EventListenerCustom::Callback callback) {
    listeners_.emplace_back(eng::Director::instance().eventDispatcher().addCustomEventListener(
        eventName, std::move(callback), kPriority, owner_));
}

// A second call finds an empty list, so the destructor may follow an explicit removal.
void KRScreenListeners::removeAll() {
    eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
    for (const auto& listener : listeners_) events.removeEventListener(listener.get());
    listeners_.clear();
}
