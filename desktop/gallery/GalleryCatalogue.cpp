/*
 * Builds the list of gallery states once, on first use, and opens dialogs over screens.
 */
#include "desktop/gallery/GalleryCatalogue.h"

#include "ui/TovaEditorBaseLayer.h"

namespace {

constexpr int kDialogZOrder = 9999;

}  // namespace

const std::vector<GalleryState>& galleryStates() {
    static const std::vector<GalleryState> states = [] {
        std::vector<GalleryState> list;
        addMenuStates(list);
        addOfferStates(list);
        addSocialStates(list);
        return list;
    }();
    return states;
}

// Either argument may be null, so callers can pass a create() result unchecked; nothing is then
// added.
TovaEditorBaseLayer* openOn(TovaEditorBaseLayer* screen, TovaEditorBaseLayer* dialog) {
    if (!screen || !dialog) return nullptr;
    screen->addChild(dialog, kDialogZOrder);
    return dialog;
}
