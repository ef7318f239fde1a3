#pragma once
// Where the result screen reaches its offer cards: the task card under the run's result and the
// tip card shown when the task card has nothing to offer. The cards belong to the offers
// subsystem; this file is the one place they are plugged in. The calls on a null card do nothing.
class KRResultUI;
class TovaEditorBaseLayer;

namespace KROfferCardEntries {

// The task card of `screen`, not yet added to the tree; null when there is none.
TovaEditorBaseLayer* createTaskCard(KRResultUI* screen);
// The tip card of `screen`, not yet added; null when there is none.
TovaEditorBaseLayer* createTipCard(KRResultUI* screen);

// The card chooses what to show again (both cards).
void flush(TovaEditorBaseLayer* card);
// The task card chooses again when it shows a task or a discount.
void flushTemp(TovaEditorBaseLayer* card);
// The task card stops listening before the screen hands over.
void removeListenEvent(TovaEditorBaseLayer* card);

}  // namespace KROfferCardEntries
