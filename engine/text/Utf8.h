#pragma once
// UTF-8 to code points and back. Invalid bytes are skipped, never passed on.
#include <string>

namespace eng {

// Decodes `text`; malformed, overlong or surrogate sequences are dropped.
std::u32string utf8ToCodePoints(const std::string& text);
// The same into `out`, reusing its storage.
void utf8ToCodePoints(const std::string& text, std::u32string& out);
// Encodes valid code points; anything outside Unicode or a surrogate is dropped.
std::string codePointsToUtf8(const std::u32string& codePoints);
// `text` with every malformed sequence removed.
std::string sanitizeUtf8(const std::string& text);
// Number of code points in `text` (malformed bytes not counted).
size_t utf8Length(const std::string& text);
// The largest byte count up to `bytes` at which `text` can be cut without splitting a character.
size_t utf8CutPoint(const std::string& text, size_t bytes);

}  // namespace eng
