/*
 * Recovers typed values from a custom event's untyped user data: one shared lookup yields the
 * holder or null, and each reader copies the value out or returns its default.
 */
#include "events/KREventPayloads.h"

#include "events/KRRefValue.h"
#include "engine/events/EventListener.h"

namespace {

template <class Holder>
const Holder* holderOf(const eng::EventCustom* event) {
    if (!event || !event->getUserData()) return nullptr;
    // The user data must point to an eng::Ref. A holder of another type gives null, so intPayload
    // on a KRStringValue returns `fallback`.
    return dynamic_cast<const Holder*>(static_cast<const eng::Ref*>(event->getUserData()));
}

}  // namespace

int intPayload(const eng::EventCustom* event, int fallback) {
    const KRIntValue* holder = holderOf<KRIntValue>(event);
    return holder ? holder->getRefValue() : fallback;
}

std::string textPayload(const eng::EventCustom* event) {
    const KRStringValue* holder = holderOf<KRStringValue>(event);
    return holder ? holder->getRefValue() : std::string();
}

eng::ValueMap mapPayload(const eng::EventCustom* event) {
    const KRVariantValue* holder = holderOf<KRVariantValue>(event);
    return holder ? holder->getRefValue().asValueMap() : eng::ValueMap();
}
