#pragma once
// A node that shows its children only inside a rectangle given in its own space. Under rotation
// the clip is the rectangle's axis-aligned bounds in world space.
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class ClippingRectNode : public Node {
public:
    static ClippingRectNode* create();
    static ClippingRectNode* create(const Rect& clippingRegion);

    ClippingRectNode();
    bool init() override;
    bool init(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region) { region_ = region; }
    const Rect& getClippingRegion() const { return region_; }
    // On by default; when off, children draw unclipped.
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }

    // The clipping region in world space under `nodeToWorld`.
    Rect worldClippingRect(const Affine& nodeToWorld) const;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;

private:
    Rect region_;
    bool enabled_ = true;
};

}  // namespace eng
