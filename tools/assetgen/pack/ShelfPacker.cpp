#include "pack/ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace ag {
namespace {

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// Packs into a page `width` wide; returns the height used, or -1 when a rectangle is too wide.
int packInto(const std::vector<PixelRect>& sizes, const std::vector<size_t>& order, int padding, int width,
             std::vector<PixelRect>& places) {
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        const PixelRect& s = sizes[i];
        if (s.w + 2 * padding > width) return -1;
        if (x + s.w + padding > width) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        places[i] = {x, y, s.w, s.h};
        x += s.w + padding;
        shelf = std::max(shelf, s.h);
    }
    return y + shelf + padding;
}

}  // namespace

PackResult packShelves(const std::vector<PixelRect>& sizes, int padding, int maxSide) {
    PackResult r;
    r.places.resize(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });
    long long area = 0;
    int widest = 1;
    for (const PixelRect& s : sizes) {
        area += static_cast<long long>(s.w + padding) * (s.h + padding);
        widest = std::max(widest, s.w + 2 * padding);
    }
    // Try every power-of-two width and keep the page of least area (ties: the squarer one).
    // Heights are rounded up to a multiple of 8 rather than to a power of two.
    long long bestArea = -1;
    int bestSide = 0;
    std::vector<PixelRect> trial(sizes.size());
    for (int width = nextPowerOfTwo(widest); width <= maxSide; width *= 2) {
        int used = packInto(sizes, order, padding, width, trial);
        if (used < 0) continue;
        int height = std::max(8, (used + 7) / 8 * 8);
        if (height > maxSide) continue;
        long long pageArea = static_cast<long long>(width) * height;
        int side = std::max(width, height);
        if (bestArea < 0 || pageArea < bestArea || (pageArea == bestArea && side < bestSide)) {
            bestArea = pageArea;
            bestSide = side;
            r.ok = true;
            r.width = width;
            r.height = height;
            r.places = trial;
        }
        if (area > 0 && static_cast<long long>(width) * width > 16 * area) break;  // only wider from here
    }
    return r;
}

}  // namespace ag
