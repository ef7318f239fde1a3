/*
 * Draws the director's running scene into a temporary renderer's image and writes that image out.
 * The offscreen drawer gets the first try; if there is none or it returns false, the scene is
 * drawn as a complete software frame. Both ways fill the same image, so one PNG step serves them.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/OffscreenDrawing.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/textures/DecodedImage.h"

namespace eng {

bool saveScreenshot(const std::string& path, Size framePixels) {
    Director& director = Director::instance();
    Scene* scene = director.getRunningScene();
    if (!scene) {
        log("Screenshot: no running scene to save to %s", path.c_str());
        return false;
    }
    const float w = std::round(framePixels.width), h = std::round(framePixels.height);
    const float maxSide = float(kMaxImageSide);
    if (!(w >= 1.f && w <= maxSide) || !(h >= 1.f && h <= maxSide)) {
        log("Screenshot: unsupported frame size %gx%g", double(framePixels.width), double(framePixels.height));
        return false;
    }
    const Size visible = director.getVisibleSize();
    // The smaller ratio keeps the whole visible area in the frame: 100x100 points in 200x100
    // pixels give min(2, 1) = 1, so the right 100 columns lie outside it.
    const float scale = std::min(w / visible.width, h / visible.height);
    SoftwareRenderer renderer(int(w), int(h), scale);
    OffscreenDrawer* drawer = offscreenDrawer();
    renderer.clear(renderer.getClearColor());
    if (!drawer || !drawer->drawOffscreen(renderer.image(), scale, [&](Renderer& r) { scene->visit(r, Affine::identity()); })) {
        // Arms a fresh clear, so whatever a failed drawer left in the image does not show through.
        renderer.beginFrame(visible);
        scene->visit(renderer, Affine::identity());
        renderer.endFrame();
    }
    std::string error;
    if (!writePng(path, renderer.image(), error)) {
        log("Screenshot: cannot save %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
