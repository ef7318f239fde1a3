/*
 * Turns 8-bit channels into linear light, weighs them into one luminance and compares two of
 * these; alpha is not read, so a translucent colour counts as opaque.
 */
#include "desktop/gallery/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(eng::Color4B color) {
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

double contrastRatio(eng::Color4B a, eng::Color4B b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The order of the arguments does not matter, and 0.05 keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
