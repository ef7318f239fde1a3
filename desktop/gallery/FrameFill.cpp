/*
 * Checks in two ways that a drawn screen reaches its edges. unpaintedPixels() reads the finished
 * picture and reports the bounds of what is not opaque, while shortColourLayers() walks the node
 * tree and names the colour layers that stop short. The two share no state.
 */
#include "desktop/gallery/FrameFill.h"

#include <algorithm>
#include <cstdio>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"

namespace {

// Anti-aliased edges of an opaque picture still cover a pixel all but fully.
constexpr int kPainted = 250;
// A layer may stop this short of an edge (rounding of the visible size).
constexpr float kEdge = 1.f;

void collectShort(const eng::Node* node, const eng::Rect& screen, std::vector<ShortLayer>& out) {
    // A hidden node ends the walk for its whole subtree, whereas a fully transparent colour layer
    // below is only skipped itself and its children are still visited.
    if (!node->isVisible()) return;
    if (dynamic_cast<const eng::LayerColor*>(node) && node->getDisplayedOpacity() > 0) {
        const eng::Rect box = node->getWorldBoundingBox();
        if (box.minX() > screen.minX() + kEdge || box.maxX() < screen.maxX() - kEdge ||
            box.minY() > screen.minY() + kEdge || box.maxY() < screen.maxY() - kEdge)
            out.push_back({node, box});
    }
    for (const eng::Node* child : node->getChildren()) collectShort(child, screen, out);
}

}  // namespace

std::string unpaintedPixels(const eng::PixelBuffer& frame, const eng::Size& visible) {
    const int width = std::min(frame.width, int(visible.width));
    const int height = std::min(frame.height, int(visible.height));
    size_t count = 0;
    int x0 = width, x1 = -1, y0 = height, y1 = -1;
    // Part rows are dropped at the top: for a frame 1137 high and 1136.5 visible, height is 1136
    // and the scan starts at row 1. A part column is dropped at the right.
    for (int y = frame.height - height; y < frame.height; ++y)
        for (int x = 0; x < width; ++x) {
            if (frame.pixel(x, y).a >= kPainted) continue;
            ++count;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (count == 0) return {};
    char text[96];
    std::snprintf(text, sizeof text, "%zu pixels in x %d..%d, y %d..%d", count, x0, x1, y0, y1);
    return text;
}

// A null root gives an empty list. The nodes in the result are borrowed, so use them while the
// tree stands.
std::vector<ShortLayer> shortColourLayers(const eng::Node* root, const eng::Rect& screen) {
    std::vector<ShortLayer> found;
    if (root) collectShort(root, screen, found);
    return found;
}
