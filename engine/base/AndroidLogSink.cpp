#include "engine/base/AndroidLogSink.h"

namespace eng {

namespace {

// The longest prefix of at most `limit` bytes of `text` from `begin` that ends on a character
// boundary (never inside a UTF-8 sequence, unless a single sequence is longer than the limit).
size_t pieceLength(const std::string& text, size_t begin, size_t limit) {
    size_t length = text.size() - begin;
    if (length <= limit) return length;
    length = limit;
    auto isContinuation = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    while (length > 0 && isContinuation(begin + length)) --length;
    return length > 0 ? length : limit;
}

}  // namespace

LogSink makeAndroidLogSink(AndroidLogWriter writer) {
    return [writer](const std::string& line) {
        // The line is data, never a format: "%s" keeps a '%' in it as it is.
        size_t begin = 0;
        do {
            const size_t length = pieceLength(line, begin, kAndroidLogPiece);
            const std::string piece = line.substr(begin, length);
            writer(kAndroidLogInfo, kAndroidLogTag, "%s", piece.c_str());
            begin += length;
        } while (begin < line.size());
    };
}

}  // namespace eng
