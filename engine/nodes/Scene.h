#pragma once
// Scenes: the root of what the director runs. A fade transition is a scene that fades a
// colour over the outgoing scene, switches at half time, then fades it off the incoming one.
#include "engine/nodes/Node.h"

namespace eng {

class LayerColor;

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
};

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* incoming, const Color3B& color);
    ~TransitionFade() override;
    void setOutgoing(Scene* outgoing);
    Scene* getIncoming() const { return in_; }
    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;

private:
    TransitionFade() = default;
    void switchScenes();
    float duration_ = 0;
    double elapsed_ = 0;
    bool switched_ = false;
    bool finished_ = false;
    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    LayerColor* curtain_ = nullptr;  // retained
};

}  // namespace eng
