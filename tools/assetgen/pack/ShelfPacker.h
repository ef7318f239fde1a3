#pragma once
// Places rectangles on a page in rows ("shelves"), tallest first.
#include <vector>

#include "raster/Image.h"

namespace ag {

struct PackResult {
    bool ok = false;
    int width = 0, height = 0;       // page size: width a power of two, height a multiple of 8
    std::vector<PixelRect> places;   // one per input size, same order; w and h as given
};

// `sizes` carry only w and h. `padding` transparent pixels separate the rectangles from each other
// and from the page edge. Fails when the page would exceed maxSide.
PackResult packShelves(const std::vector<PixelRect>& sizes, int padding, int maxSide = 4096);

}  // namespace ag
