#pragma once
// The full-screen wait indicator: a looping loading animation at the screen centre over a dim
// layer, with a listener that swallows every touch. Shown in full while the game waits for the
// platform; the lighter presentation shows only the animation and lets touches through.
#include "engine/nodes/Layer.h"

namespace eng {
class EventListenerTouchOneByOne;
}

class KRWaitLayer : public eng::Layer {
public:
    static KRWaitLayer* create();
    bool init() override;

    void addUI();
    void enableTouch();
    void disEnableTouch();
    // Dimmed, blocking touches.
    void showSelf();
    void hideSelf();
    // The animation only; touches pass.
    void showLoading();
    void hideLoading();

    eng::LayerColor* getDimLayer() const { return dimLayer; }
    bool isBlockingTouches() const;

private:
    eng::LayerColor* dimLayer = nullptr;                   // child
    eng::EventListenerTouchOneByOne* listener = nullptr;   // owned by the dispatcher
};
