#pragma once
// Layers: screen-sized containers that put their bottom-left at their position; the colour
// layer fills its content rectangle with one colour.
#include "engine/nodes/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    bool init() override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init(const Color4B& color, float width, float height);
    bool init() override;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
};

}  // namespace eng
