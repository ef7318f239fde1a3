#pragma once
// Every screen state the gallery draws and the layout check walks: each screen, panel, dialog
// and card built by its own class, opened where the game opens it, one state at a time, its
// texts filled from sample records.
#include <functional>
#include <string>
#include <vector>

class TovaEditorBaseLayer;
namespace eng {
class Scene;
}  // namespace eng

struct GalleryState {
    using Build = std::function<TovaEditorBaseLayer*(eng::Scene* scene)>;
    GalleryState(std::string layoutName, std::string stateName, Build builder, std::string onlyLanguage = "")
        : layout(std::move(layoutName)),
          state(std::move(stateName)),
          build(std::move(builder)),
          language(std::move(onlyLanguage)) {}

    std::string layout;  // the layout the state is about, as the store names it
    std::string state;   // short, for file names: "new-best", "gift-ready", ...
    // Builds the state into `scene` (which already holds the backdrop) and returns the layer it
    // is about; null when it cannot be built.
    Build build;
    // Only for this language ("en" or "zh"); empty for both.
    std::string language;
};

// In a fixed order: screens, then their cards and dialogs, then the social and offer panels.
const std::vector<GalleryState>& galleryStates();

// The parts of the catalogue, one per subsystem of the game.
void addMenuStates(std::vector<GalleryState>& states);
void addOfferStates(std::vector<GalleryState>& states);
void addSocialStates(std::vector<GalleryState>& states);

// What the parts share: a dialog or panel opened on `screen` as the game opens them (a child at
// the screen's dialog z-order); returns the dialog.
TovaEditorBaseLayer* openOn(TovaEditorBaseLayer* screen, TovaEditorBaseLayer* dialog);
