#pragma once
// The SDL copies of engine textures for one SDL renderer: each texture is uploaded once and
// again only when its pixels change (Texture::version). A texture's backendHandle holds the id of
// its copy; copies not drawn for a while belong to textures that are gone and are freed.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Texture;

class SdlTextureStore {
public:
    // `straightAlpha`: premultiplied textures are stored with straight alpha, for renderers
    // that offer no blend mode for premultiplied colour.
    SdlTextureStore(SDL_Renderer* renderer, bool straightAlpha);
    ~SdlTextureStore();
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    // The SDL copy of `texture`, made or refreshed as needed; null (logged once) when the
    // renderer cannot make it.
    SDL_Texture* get(const Texture* texture, uint64_t frame);
    // Frees copies unused since `frame - maxAge`.
    void evictOlderThan(uint64_t frame, uint64_t maxAge);
    // Forgets every copy (after the renderer lost them).
    void clear();

    void setPremultipliedBlend(int blendMode) { premultipliedBlend_ = blendMode; }
    size_t size() const { return entries_.size(); }
    uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        SDL_Texture* sdl = nullptr;
        const Texture* owner = nullptr;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* upload(const Texture* texture);

    SDL_Renderer* renderer_;
    bool straightAlpha_;
    int premultipliedBlend_ = 0;
    std::unordered_map<uintptr_t, Entry> entries_;
    uint64_t uploads_ = 0;
    bool reportedFailure_ = false;
};

}  // namespace eng
