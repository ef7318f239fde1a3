#pragma once
// A stretchable picture: the frame is cut into a 3 x 3 grid by its cap insets; corners keep their
// size, edges stretch along one axis and the centre along both as the content size changes.
//
// The cap insets are the stretchable centre as a rectangle in the frame's stored picture
// (pixels, origin top-left, y down). A rectangle with no area means the middle third each way.
// Rows or columns of zero width (a centre touching the picture's edge) draw no quads.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/textures/SpriteFrame.h"

namespace eng {

class NinePatchSprite : public Node {
public:
    // An empty nine-patch: draws nothing until given a frame.
    static NinePatchSprite* create();
    // A missing name gives an empty nine-patch (the sprite-frame cache logs it).
    static NinePatchSprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static NinePatchSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    NinePatchSprite();
    bool init() override;

    // Shows `frame` and takes its picture's size as content size.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setCapInsets(const Rect& capInsets);
    // The centre in use, clamped into the picture (the middle third when none was given).
    Rect getCapInsets() const;

    // The quads drawn under `nodeToWorld`, row by row from the bottom, left to right.
    std::vector<Quad> computeQuads(const Affine& nodeToWorld) const;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
};

}  // namespace eng
