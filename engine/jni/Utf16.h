#pragma once
// Conversions between UTF-8 and the UTF-16 of Java strings. JNI's own "UTF" functions use a
// modified UTF-8 (NUL as two bytes, characters beyond U+FFFF as two three-byte surrogates), so
// strings cross the boundary as UTF-16 instead. Ill-formed input becomes U+FFFD, one for each
// maximal ill-formed subsequence.
#include <cstddef>
#include <string>

namespace eng::utf16 {

std::u16string fromUtf8(const std::string& text);
std::string toUtf8(const char16_t* units, size_t count);

}  // namespace eng::utf16
