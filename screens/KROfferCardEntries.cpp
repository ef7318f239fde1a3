/*
 * Tells the two offer cards apart by dynamic_cast, so the result screen can hold either as a plain
 * TovaEditorBaseLayer pointer.
 */
#include "screens/KROfferCardEntries.h"

#include "offers/KRPaperTips.h"
#include "offers/KRPaperTips2.h"
#include "screens/KRResultUI.h"

namespace KROfferCardEntries {

TovaEditorBaseLayer* createTaskCard(KRResultUI* screen) { return KRPaperTips::create(screen); }

TovaEditorBaseLayer* createTipCard(KRResultUI* screen) {
    // Unlike the task card, this one gets its screen only after it is built.
    KRPaperTips2* card = KRPaperTips2::create();
    if (card) card->setResultUI(screen);
    return card;
}

void flush(TovaEditorBaseLayer* card) {
    if (auto* task = dynamic_cast<KRPaperTips*>(card)) task->flush();
    else if (auto* tip = dynamic_cast<KRPaperTips2*>(card)) tip->flush();
}

// A tip card fails the cast and is left as it is.
void flushTemp(TovaEditorBaseLayer* card) {
    if (auto* task = dynamic_cast<KRPaperTips*>(card)) task->flushTemp();
}

void removeListenEvent(TovaEditorBaseLayer* card) {
    if (auto* task = dynamic_cast<KRPaperTips*>(card)) task->removeListenEvent();
}

}  // namespace KROfferCardEntries
