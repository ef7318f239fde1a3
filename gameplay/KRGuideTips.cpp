/*
 * Sets up the touch-swallowing layout and binds its button to closing it.
 */
#include "gameplay/KRGuideTips.h"

KRGuideTips* KRGuideTips::create() { return eng::makeAutoreleased<KRGuideTips>(); }

KRGuideTips::KRGuideTips() : TovaEditorBaseLayer(kLayoutName, SwallowAll) { onButton(okKey_, [this] { close(); }); }
