/*
 * Writes a string map out as one self-checking byte string and reads it back. serialize appends
 * the header, each entry with its lengths in front, and last a closing line whose checksum covers
 * everything before it. parse walks a shrinking view over the bytes: before each entry isEnd tests
 * whether the remainder is exactly the closing line, and otherwise two readCount calls give the
 * lengths by which key and value are cut out. No state is kept between calls.
 */
#include "engine/io/UserDefaultsFormat.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include <zlib.h>

namespace eng::userdefaults {

namespace {

constexpr std::string_view kHeader = "eng-userdefaults 1\n";
constexpr std::string_view kEnd = "end\n";  // without a checksum
constexpr std::string_view kEndChecked = "end ";
constexpr size_t kChecksumDigits = 8;

uint32_t checksumOf(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (!bytes.empty()) {
        // zlib takes the length as a uInt, which may be narrower than size_t, so large input goes
        // in pieces. The running crc is passed back in, and the result is the same as for one
        // call.
        const uInt piece = static_cast<uInt>(std::min<size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), piece);
        bytes.remove_prefix(piece);
    }
    return static_cast<uint32_t>(crc);
}

std::string hex8(uint32_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string out(kChecksumDigits, '0');
    // Fills from the last digit backwards, so unused leading places keep their '0': 0x1a2b gives
    // "00001a2b".
    for (size_t i = kChecksumDigits; i-- > 0; value >>= 4) out[i] = digits[value & 15];
    return out;
}

// Whether `in` (from an entry's start) is the closing line, and for a checked one whether the
// checksum of `whole` up to it matches.
bool isEnd(std::string_view in, std::string_view whole, bool& matches) {
    if (in == kEnd) {
        matches = true;
        return true;
    }
    // The remainder must be exactly 4 + 8 + 1 = 13 bytes, so a closing line followed by more bytes
    // is no end. parse then fails on it, because 'e' is not a digit.
    if (in.size() != kEndChecked.size() + kChecksumDigits + 1 || in.substr(0, kEndChecked.size()) != kEndChecked ||
        in.back() != '\n') {
        return false;
    }
    const std::string_view body = whole.substr(0, whole.size() - in.size());
    matches = in.substr(kEndChecked.size(), kChecksumDigits) == hex8(checksumOf(body));
    return true;
}

// Reads a decimal count ending in `terminator`; no sign, no leading spaces, at most `limit`.
bool readCount(std::string_view& in, char terminator, size_t limit, size_t& out) {
    size_t i = 0;
    size_t value = 0;
    while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
        value = value * 10 + static_cast<size_t>(in[i] - '0');
        if (value > limit) return false;
        ++i;
    }
    if (i == 0 || i >= in.size() || in[i] != terminator) return false;
    in.remove_prefix(i + 1);
    out = value;
    return true;
}

}  // namespace

std::string serialize(const std::map<std::string, std::string>& values) {
    std::string out(kHeader);
    for (const auto& [key, value] : values) {
        out += std::to_string(key.size());
        out += ' ';
        out += std::to_string(value.size());
        out += '\n';
        out += key;
        out += value;
        out += '\n';
    }
    const uint32_t checksum = checksumOf(out);
    out += kEndChecked;
    out += hex8(checksum);
    out += '\n';
    return out;
}

bool parse(const std::string& bytes, std::map<std::string, std::string>& out) {
    out.clear();
    std::string_view in(bytes);
    if (in.substr(0, kHeader.size()) != kHeader) return false;
    in.remove_prefix(kHeader.size());
    bool matches = false;
    while (!isEnd(in, bytes, matches)) {
        size_t keyLength = 0;
        size_t valueLength = 0;
        if (!readCount(in, ' ', in.size(), keyLength) || !readCount(in, '\n', in.size(), valueLength)) {
            return false;
        }
        // For "3 5\nabchello\n" the view now starts at "abchello\n": 3 + 5 + 1 = 9 bytes must be
        // left, and index 8 must hold the newline.
        if (keyLength + valueLength + 1 > in.size() || in[keyLength + valueLength] != '\n') return false;
        std::string key(in.substr(0, keyLength));
        std::string value(in.substr(keyLength, valueLength));
        // A key that occurs twice makes the whole input invalid; neither value is preferred.
        if (!out.emplace(std::move(key), std::move(value)).second) return false;
        in.remove_prefix(keyLength + valueLength + 1);
    }
    return matches;
}

}  // namespace eng::userdefaults
