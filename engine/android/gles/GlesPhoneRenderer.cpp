/*
 * Adapts the OpenGL ES renderer to the interface the phone glue drives, by owning it and passing
 * the calls on. While the adapter exists, the same renderer is also registered as the engine's
 * off-screen drawer.
 */
#include "engine/android/gles/GlesPhoneRenderer.h"

#include "engine/render/OffscreenDrawing.h"
#include "engine/render/gles/GlesRenderer.h"

namespace eng {

namespace {

class GlesPhoneRenderer : public PhoneRenderer {
public:
    explicit GlesPhoneRenderer(std::unique_ptr<GlesRenderer> gles) : gles_(std::move(gles)) {
        setOffscreenDrawer(gles_.get());
    }
    // The destructor's body runs before gles_ is destroyed, so the global registration is gone
    // before the object it points to.
    ~GlesPhoneRenderer() override { setOffscreenDrawer(nullptr); }

    Renderer& renderer() override { return *gles_; }
    void contextLost() override { gles_->contextLost(); }
    bool restore() override { return gles_->restore(); }
    void setFramebufferSize(int width, int height) override { gles_->setFramebufferSize(width, height); }

private:
    std::unique_ptr<GlesRenderer> gles_;
};

}  // namespace

std::unique_ptr<PhoneRenderer> makeGlesPhoneRenderer() {
    std::unique_ptr<GlesRenderer> gles = GlesRenderer::create();
    if (!gles) return nullptr;
    return std::make_unique<GlesPhoneRenderer>(std::move(gles));
}

}  // namespace eng
