#pragma once
// Whether this test binary is built with AddressSanitizer: the sanitizer build is unoptimised, so
// its slowest walks (every screen state at every shape) are left to the optimised build.
namespace mrtest {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

}  // namespace mrtest
