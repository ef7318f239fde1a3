/*
 * Tells registered observers when a texture with a backend handle is destroyed, and lets textures
 * with a path drop their pixels.
 */
#include "engine/textures/Texture.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {

std::vector<TextureObserver*>& observers() {
    static std::vector<TextureObserver*> list;
    return list;
}

}  // namespace

Texture::~Texture() {
    if (!backendHandle) return;
    // Observers must not register or unregister from this callback, since that would change the
    // list being walked.
    for (TextureObserver* o : observers()) o->textureDestroyed(this);
}

bool Texture::releasePixels() {
    if (path_.empty()) return false;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    pixelsReleased_ = true;
    return true;
}

void Texture::addObserver(TextureObserver* observer) {
    auto& list = observers();
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void Texture::removeObserver(TextureObserver* observer) {
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

}  // namespace eng
