#pragma once
// The launch layer: the makers' animated logo on white (followed, in Chinese, by the health
// advice picture), then the one game scene, entered through a fade through white.
#include "engine/nodes/Layer.h"

namespace eng {
class Scene;
}  // namespace eng

class KRLaunchScene : public eng::Layer {
public:
    static constexpr const char* kTexture = "LaunchResource/PX_VuzUrir.pvr.ccz";
    static constexpr const char* kFrames = "LaunchResource/PX_VuzUrir.plist";
    static constexpr const char* kAnimationFile = "LaunchResource/PX_VuzUrIr.csb";
    static constexpr const char* kSoundTimerKey = "LaunchSoundTimer";

    // A scene holding one launch layer.
    static eng::Scene* createScene();
    static KRLaunchScene* create();
    ~KRLaunchScene() override;
    bool init() override;

    void loadResource();
    void releaseResource();
    // Scale of the launch pictures for the visible size.
    static float getScaleRatio();
    eng::Layer* createLogoLayer();
    void addUI();
    void logoPlayEnd();
    eng::Layer* createAdviceLayer();
    void nextScene();

private:
    void logoShown();
    bool loaded_ = false;
    bool leaving_ = false;
};
