#pragma once
// The stage the gallery and the layout check draw on: one language and one screen shape at a
// time, the game's pictures and armatures loaded as the game scene loads them, and each screen
// state shown on a fresh scene over the game's backdrop, settled as a player would see it.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/PixelBuffer.h"

class TovaEditorBaseLayer;
struct GalleryState;

namespace eng {
class Scene;
}  // namespace eng

struct GalleryShape {
    const char* name;
    eng::Size framePixels;
};

// The phone shapes from the squarest to the longest: 4:3, 3:2, 16:9, 18:9, 19.5:9, 20:9, 21:9.
const std::vector<GalleryShape>& galleryShapes();
// "en" and "zh".
const std::vector<std::string>& galleryLanguages();

class GalleryStage {
public:
    // Switches what the device reports as its language ("en" or "zh").
    using LanguageSwitch = std::function<void(const std::string&)>;
    explicit GalleryStage(LanguageSwitch setLanguage);

    // Language, its pictures, the frame size and the texts; the game's shared pictures and
    // armatures are loaded on the first call.
    void enter(const std::string& language, const GalleryShape& shape);
    const std::string& language() const { return language_; }
    const GalleryShape& shape() const { return shape_; }

    // Runs a fresh scene with the backdrop and `state` shown on it, and lets its entrance and
    // count-ups finish. The layer the state is about (a screen, a panel or a dialog), or null
    // when it could not be built.
    TovaEditorBaseLayer* show(const GalleryState& state);

    // The running scene drawn at `pixelsPerPoint` (the visible area from its bottom-left).
    eng::PixelBuffer render(float pixelsPerPoint) const;

private:
    LanguageSwitch setLanguage_;
    std::string language_;
    GalleryShape shape_{"", eng::Size()};
    bool preloaded_ = false;
};
