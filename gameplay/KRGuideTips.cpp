#include "gameplay/KRGuideTips.h"

KRGuideTips* KRGuideTips::create() { return eng::makeAutoreleased<KRGuideTips>(); }

KRGuideTips::KRGuideTips() : TovaEditorBaseLayer(kLayoutName, SwallowAll) {}

void KRGuideTips::clickBtnEnd(eng::Node* button) {
    if (button && button == getBtnByKey(okKey_)) close();
}
