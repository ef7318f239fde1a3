#pragma once
// The file format of the user-defaults store. Every value is kept as text; the file is:
//
//   "eng-userdefaults 1\n"
//   per entry, in key order: "<key length> <value length>\n" <key bytes> <value bytes> "\n"
//   "end <checksum>\n"
//
// Lengths are decimal byte counts, so keys and values may hold any bytes (newlines, NUL, UTF-8).
// The closing "end" line tells a complete file from a cut one; its checksum (the CRC-32 of every
// byte before the "end", eight lower-case hex digits) tells a whole file from a damaged one. A
// file that ends in a bare "end\n" (written before the checksum was added) is read unchecked.
#include <map>
#include <string>

namespace eng::userdefaults {

std::string serialize(const std::map<std::string, std::string>& values);
// False when `bytes` is not a complete file in this format or fails its checksum; `out` is then
// unspecified.
bool parse(const std::string& bytes, std::map<std::string, std::string>& out);

}  // namespace eng::userdefaults
