/*
 * Converts bytes to Base64 text and back. encode() turns three bytes into four characters and pads
 * the rest; decode() gathers six bits per character, stops at the first one outside the alphabet
 * and then judges from the remaining text whether the end is well formed.
 */
#include "engine/io/Base64.h"

#include "engine/base/Log.h"

namespace eng::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string failed(std::string decoded) {
    log("Base64Utils: error decoding");
    return decoded;
}

}  // namespace

std::string encode(const unsigned char* data, size_t length) {
    std::string out;
    // Rounds up to whole groups: 4 bytes make 2 groups, so 8 characters.
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte fills two characters: "M" (0x4D) splits into 19 and 16, giving "TQ==".
    if (length - i == 1) {
        unsigned v = data[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (length - i == 2) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string encode(const std::string& bytes) {
    return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string decode(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned bits = 0;
    int bitCount = 0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        int v = sextet(static_cast<unsigned char>(text[i]));
        if (v < 0) break;
        bits = (bits << 6) | static_cast<unsigned>(v);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out += static_cast<char>((bits >> bitCount) & 0xFF);
            // Keeps only the bits not yet written, so the accumulator stays small however long the
            // text is.
            bits &= (1u << bitCount) - 1;
        }
    }
    // Empty text ends here too and decodes to nothing without a log line.
    if (i == text.size()) {
        // No padding: only whole groups of four are complete.
        return text.size() % 4 == 0 ? out : failed(out);
    }
    // Padding: one "=" after three characters of the last group, two after two, then the end.
    size_t inGroup = i % 4;
    size_t pads = text.size() - i;
    // For "TQ==" the loop stops at i = 2, so inGroup and pads are both 2 and the text is accepted;
    // "TQ=" leaves pads at 1 and fails.
    bool padded = (inGroup == 3 && pads == 1 && text[i] == '=') ||
                  (inGroup == 2 && pads == 2 && text[i] == '=' && text[i + 1] == '=');
    return padded ? out : failed(out);
}

}  // namespace eng::base64
