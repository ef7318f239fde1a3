// The phone stand-in's own native library (com.mintleaf.phone.PhoneGl): the OpenGL ES context
// a phone's GL thread has, here one with no window, and the picture read back from it. Not part
// of the game's library: on a phone the system makes the context.
#include <GLES2/gl2.h>
#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/egl/EglOffscreenContext.h"

namespace {
std::mutex g_mutex;
std::map<jlong, std::unique_ptr<eng::EglOffscreenContext>> g_contexts;
jlong g_next = 1;
}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_com_mintleaf_phone_PhoneGl_createContext(JNIEnv*, jclass, jint width, jint height) {
    std::unique_ptr<eng::EglOffscreenContext> context = eng::EglOffscreenContext::create(width, height);
    if (!context) return 0;
    glViewport(0, 0, width, height);
    std::lock_guard<std::mutex> lock(g_mutex);
    const jlong handle = g_next++;
    g_contexts[handle] = std::move(context);
    return handle;
}

JNIEXPORT void JNICALL Java_com_mintleaf_phone_PhoneGl_destroyContext(JNIEnv*, jclass, jlong handle) {
    std::unique_ptr<eng::EglOffscreenContext> context;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_contexts.find(handle);
        if (it == g_contexts.end()) return;
        context = std::move(it->second);
        g_contexts.erase(it);
    }
    context.reset();  // un-currents and destroys
}

JNIEXPORT jintArray JNICALL Java_com_mintleaf_phone_PhoneGl_readPixels(JNIEnv* env, jclass, jint width, jint height) {
    if (width <= 0 || height <= 0) return nullptr;
    const size_t w = size_t(width), h = size_t(height);
    std::vector<unsigned char> rgba(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return nullptr;
    // GL's rows run bottom-up; a picture's top-down. ARGB as Java's pictures hold it, opaque.
    std::vector<jint> argb(w * h);
    for (size_t y = 0; y < h; ++y) {
        const unsigned char* row = rgba.data() + (h - 1 - y) * w * 4;
        for (size_t x = 0; x < w; ++x) {
            const unsigned char* p = row + x * 4;
            argb[y * w + x] = jint(0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]));
        }
    }
    jintArray out = env->NewIntArray(jsize(argb.size()));
    if (out) env->SetIntArrayRegion(out, 0, jsize(argb.size()), argb.data());
    return out;
}

}  // extern "C"
