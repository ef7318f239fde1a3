/*
 * Keeps one SDL texture per engine texture, found through an id stored in the texture's
 * backendHandle. get() returns the copy, making or refreshing it through upload(), and stamps it
 * with the frame number that evictOlderThan() later compares. The SDL renderer must still exist
 * when the store is cleared or destroyed, since SDL frees a renderer's textures along with it.
 */
#include "engine/render/sdl/SdlTextureStore.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/base/Log.h"
#include "engine/textures/Texture.h"

namespace eng {

namespace {

// Ids are unique in the process, so a handle left by another store never matches by chance.
std::atomic<uintptr_t> g_nextId{1};

std::vector<uint8_t> toStraight(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba.size());
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Alpha 0 gives black and avoids a division by zero. Otherwise 50 at alpha 100 becomes
        // (12750 + 50) / 100 = 128, capped at 255.
        const unsigned a = rgba[i + 3];
        out[i + 3] = uint8_t(a);
        for (int c = 0; c < 3; ++c)
            out[i + size_t(c)] = a == 0 ? 0 : uint8_t(std::min(255u, (rgba[i + size_t(c)] * 255u + a / 2) / a));
    }
    return out;
}

}  // namespace

SdlTextureStore::SdlTextureStore(SDL_Renderer* renderer, bool straightAlpha)
    : renderer_(renderer), straightAlpha_(straightAlpha), premultipliedBlend_(SDL_BLENDMODE_BLEND) {}

SdlTextureStore::~SdlTextureStore() { clear(); }

void SdlTextureStore::clear() {
    for (auto& e : entries_)
        if (e.second.sdl) SDL_DestroyTexture(e.second.sdl);
    entries_.clear();
}

SDL_Texture* SdlTextureStore::upload(const Texture* texture) {
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdl) {
        if (!reportedFailure_) log("SdlTextureStore: cannot make a %dx%d texture: %s", w, h, SDL_GetError());
        reportedFailure_ = true;
        return nullptr;
    }
    const bool premultiplied = texture->hasPremultipliedAlpha();
    if (premultiplied && straightAlpha_) {
        std::vector<uint8_t> straight = toStraight(texture->getPixels());
        SDL_UpdateTexture(sdl, nullptr, straight.data(), w * 4);
    } else {
        SDL_UpdateTexture(sdl, nullptr, texture->getPixels().data(), w * 4);
    }
    const bool custom = premultiplied && !straightAlpha_;
    SDL_SetTextureBlendMode(sdl, custom ? SDL_BlendMode(premultipliedBlend_) : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    ++uploads_;
    return sdl;
}

SDL_Texture* SdlTextureStore::get(const Texture* texture, uint64_t frame) {
    if (!texture || texture->getPixels().empty()) return nullptr;
    const uintptr_t id = reinterpret_cast<uintptr_t>(texture->backendHandle);
    auto it = entries_.find(id);
    // The owner is compared too, so a texture that carries another one's id does not draw that
    // one's copy.
    if (it != entries_.end() && it->second.owner == texture) {
        Entry& e = it->second;
        e.lastUsed = frame;
        if (e.version != texture->version) {
            SDL_DestroyTexture(e.sdl);
            e.sdl = upload(texture);
            // Set even if the upload failed: the entry then yields null, without another try,
            // until the version changes again.
            e.version = texture->version;
        }
        return e.sdl;
    }
    Entry e;
    e.sdl = upload(texture);
    // No entry is kept for a failed first upload, so the next get() tries again.
    if (!e.sdl) return nullptr;
    e.owner = texture;
    e.version = texture->version;
    e.lastUsed = frame;
    const uintptr_t newId = g_nextId++;
    entries_.emplace(newId, e);
    // The slot is meant for backends; it is not part of the texture's visible state.
    const_cast<Texture*>(texture)->backendHandle = reinterpret_cast<void*>(newId);
    return e.sdl;
}

void SdlTextureStore::evictOlderThan(uint64_t frame, uint64_t maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The first test keeps the unsigned subtraction from wrapping. At frame 1000 with maxAge
        // 600, a copy last used at 399 goes and one used at 400 stays. A texture still alive gets
        // a new copy from get(), as its old id is no longer found.
        if (frame > maxAge && it->second.lastUsed < frame - maxAge) {
            if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
