#pragma once
// Base64 of RFC 4648: the standard alphabet, "=" padding, no line breaks.
#include <cstddef>
#include <string>

namespace eng::base64 {

std::string encode(const unsigned char* data, size_t length);
std::string encode(const std::string& bytes);
// The decoded bytes. On a character outside the alphabet, misplaced padding or a missing final
// group, logs "Base64Utils: error decoding" and returns the whole bytes decoded before it.
std::string decode(const std::string& text);

}  // namespace eng::base64
