#pragma once
// The application object: what the engine calls at launch, when the app goes to the
// background and when it comes back.
#include <functional>
#include <string>

namespace eng {
class Renderer;
}  // namespace eng

class KRApplication {
public:
    static constexpr const char* kWindowTitle = "MarbleRush";
    static constexpr double kFrameInterval = 1.0 / 60.0;

    // The rendering surface the app asks for, in bits per channel.
    struct SurfaceAttributes {
        int red = 8;
        int green = 8;
        int blue = 8;
        int alpha = 8;
        int depth = 24;
        int stencil = 8;
    };
    static SurfaceAttributes getSurfaceAttributes() { return SurfaceAttributes(); }

    // Makes the render view (the host owns it) for a window title; null when there is none.
    using RenderViewFactory = std::function<eng::Renderer*(const std::string& title)>;

    explicit KRApplication(RenderViewFactory renderViewFactory = nullptr);

    // The engine has its render surface: start the game with the launch scene.
    bool applicationDidFinishLaunching();
    // Returns once the store is on disk.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

private:
    RenderViewFactory renderViewFactory_;
};
