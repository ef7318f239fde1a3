#include "events/KREventBus.h"

#include "engine/base/Ref.h"
#include "engine/director/Director.h"

void KREventBus::push(const std::string& name, eng::Ref* payload) {
    // Listeners may drop the last other reference to the payload; keep it for the dispatch.
    eng::RefPtr<eng::Ref> keep(payload);
    eng::Director::instance().eventDispatcher().dispatchCustomEvent(name, payload);
}
