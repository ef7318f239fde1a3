#pragma once
// Fresh memory for a picture's pixels, zero-filled. For a large atlas the page faults of first
// touching its megabytes cost about a third of inflating into them; huge pages cut their number
// 512-fold, so the kernel is asked for them (a hint: where it declines nothing changes).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

constexpr size_t kHugePageBytes = size_t(2) << 20;

std::vector<uint8_t> freshPixelBuffer(size_t n);

}  // namespace eng
