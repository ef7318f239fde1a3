#pragma once
// Premultiplied copies of straight-alpha textures, made once per texture so the software target
// reads every texel ready to filter and blend.
//
// Each entry holds a reference on its texture, so no other texture can take its address while
// the copy exists; trim() lets go of the textures nobody else holds any more.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/textures/Texture.h"

namespace eng {

class PremultipliedCopies {
public:
    // The texture's texels with premultiplied alpha (its own for a premultiplied texture).
    const uint8_t* texelsFor(const Texture& texture);
    // Drops the copies of textures only this holds.
    void trim();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        RefPtr<Texture> texture;
        uint32_t version = 0;
        std::vector<uint8_t> texels;
    };
    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace eng
