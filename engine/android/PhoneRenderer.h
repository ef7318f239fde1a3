#pragma once
// The drawing side the phone glue drives on the GL thread: made in the first context, told when a
// context is gone (a new surface after a pause), restored in the new one.
#include <functional>
#include <memory>

namespace eng {

class Renderer;

class PhoneRenderer {
public:
    virtual ~PhoneRenderer() = default;
    virtual Renderer& renderer() = 0;
    // The context the renderer drew with is gone: forget every name in it, make no GL call.
    virtual void contextLost() = 0;
    // In a newly current context: make again what the renderer needs. False when it cannot.
    virtual bool restore() = 0;
    virtual void setFramebufferSize(int width, int height) = 0;
};

// Makes the renderer in the context current on the calling thread; null when it cannot.
using PhoneRendererFactory = std::function<std::unique_ptr<PhoneRenderer>()>;

}  // namespace eng
