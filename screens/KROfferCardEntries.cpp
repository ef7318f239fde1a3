#include "screens/KROfferCardEntries.h"

#include "engine/base/Log.h"

namespace KROfferCardEntries {

TovaEditorBaseLayer* createTaskCard(KRResultUI*) {
    eng::log("task card: not available in this build");
    return nullptr;
}

TovaEditorBaseLayer* createTipCard(KRResultUI*) {
    eng::log("tip card: not available in this build");
    return nullptr;
}

void flush(TovaEditorBaseLayer*) {}

void flushTemp(TovaEditorBaseLayer*) {}

void removeListenEvent(TovaEditorBaseLayer*) {}

}  // namespace KROfferCardEntries
