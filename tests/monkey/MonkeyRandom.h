#pragma once
// The monkey's one source of chance: every choice of a run comes from it, so a seed replays
// the run exactly.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace monkey {

class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed) : engine_(seed) {}

    // In [0, n); 0 when n <= 0.
    int below(int n) {
        if (n <= 0) return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }
    // In [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace monkey
