/*
 * Reserves memory, asks for huge pages when the buffer is large, and only then zero-fills it,
 * because the advice must come before the first touch.
 */
#include "engine/textures/PixelBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace eng {

std::vector<uint8_t> freshPixelBuffer(size_t n) {
    std::vector<uint8_t> pixels;
    pixels.reserve(n);  // not yet touched
#ifdef MADV_HUGEPAGE
    if (n >= kHugePageBytes) {
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        // madvise needs a page-aligned start: with 4096-byte pages, 0x10010 becomes 0x10000.
        const uintptr_t begin = uintptr_t(pixels.data()) & ~(page - 1);
        const uintptr_t end = (uintptr_t(pixels.data()) + n + page - 1) & ~(page - 1);
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
    pixels.resize(n);
    return pixels;
}

}  // namespace eng
