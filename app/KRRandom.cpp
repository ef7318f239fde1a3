/*
 * Scales one generator output to an index; a count of zero or less draws nothing.
 */
#include "app/KRRandom.h"

#include <cstdlib>

int KRRandomIndex(int count) {
    if (count <= 0) return 0;
    const float r = static_cast<float>(lrand48()) / 2147483648.0f;
    const int index = static_cast<int>(static_cast<float>(count) * r);
    // The output 2147483647 rounds to 2^31 in single precision, so r becomes 1 and index equals
    // count.
    return index < count ? index : count - 1;
}
