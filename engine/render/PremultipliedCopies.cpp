#include "engine/render/PremultipliedCopies.h"

#include "engine/render/PixelMath.h"

namespace eng {

const uint8_t* PremultipliedCopies::texelsFor(const Texture& texture) {
    if (texture.hasPremultipliedAlpha()) return texture.getPixels().data();
    Entry& e = entries_[&texture];
    if (!e.texture || e.version != texture.version) {
        // Holding a reference changes only the count, which is why a const texture may be held.
        e.texture = const_cast<Texture*>(&texture);
        e.version = texture.version;
        const std::vector<uint8_t>& src = texture.getPixels();
        e.texels.resize(src.size());
        for (size_t i = 0; i + 3 < src.size(); i += 4) pixel::store(&e.texels[i], pixel::premultiply(pixel::load(&src[i])));
    }
    return e.texels.data();
}

void PremultipliedCopies::trim() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        it = it->second.texture->referenceCount() == 1 ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace eng
