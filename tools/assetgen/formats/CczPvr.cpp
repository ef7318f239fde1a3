/*
 * Packs an image as a PVR texture, wraps bytes in a compressed CCZ container, and undoes both
 * steps. Writing runs encodePvr and then encodeCcz; reading runs decodeCcz and then decodePvr on
 * its payload. The PVR header is little-endian and the CCZ header big-endian, so each has its own
 * put and read helpers. The decoders accept only the layout that the encoders write, except that
 * decodePvr also skips a metadata block.
 */
#include "formats/CczPvr.h"

#include <zlib.h>

namespace ag {
namespace {

constexpr uint32_t kPvrVersion = 0x03525650;
constexpr uint32_t kPremultipliedFlag = 0x02;
// Channel names 'r','g','b','a' in the low four bytes, 8 bits each in the high four.
constexpr uint64_t kRgba8888 = 0x0808080861626772ull;

void putLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putBe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
// Does no bounds check, so callers must test the size first. The top byte is widened before the
// shift, because 0x80 or more shifted by 24 does not fit a signed int.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}
uint32_t be32(const std::vector<uint8_t>& d, size_t at) {
    return (static_cast<uint32_t>(d[at]) << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
}
uint16_t be16(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>((d[at] << 8) | d[at + 1]); }

}  // namespace

std::vector<uint8_t> encodePvr(const Image& img, bool premultiplied) {
    std::vector<uint8_t> out;
    out.reserve(kPvrHeaderSize + img.bytes().size());
    putLe32(out, kPvrVersion);
    putLe32(out, premultiplied ? kPremultipliedFlag : 0);
    // The 64-bit format goes out low word first, so the channel names come before the bit counts;
    // decodePvr joins the words in the same order.
    putLe32(out, static_cast<uint32_t>(kRgba8888));
    putLe32(out, static_cast<uint32_t>(kRgba8888 >> 32));
    putLe32(out, 0);  // colour space: linear
    putLe32(out, 0);  // channel type: unsigned byte, normalised
    // Height comes before width in this header; decodePvr reads them at offsets 24 and 28.
    putLe32(out, static_cast<uint32_t>(img.height()));
    putLe32(out, static_cast<uint32_t>(img.width()));
    putLe32(out, 1);  // depth
    putLe32(out, 1);  // surfaces
    putLe32(out, 1);  // faces
    putLe32(out, 1);  // mipmap levels
    putLe32(out, 0);  // metadata size
    out.insert(out.end(), img.bytes().begin(), img.bytes().end());
    return out;
}

// Returns an empty vector when zlib fails; a good result holds at least the 16 header bytes.
std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out = {'C', 'C', 'Z', '!'};
    putBe16(out, 0);  // zlib
    putBe16(out, 2);  // container version
    putBe32(out, 0);  // reserved
    // This is the size before compression, which decodeCcz needs to allocate its output.
    putBe32(out, static_cast<uint32_t>(payload.size()));
    // On entry bound is zlib's worst-case size; compress2 replaces it with the real size, and the
    // second resize trims to that.
    uLongf bound = compressBound(static_cast<uLong>(payload.size()));
    size_t headerEnd = out.size();
    out.resize(headerEnd + bound);
    if (compress2(out.data() + headerEnd, &bound, payload.data(), static_cast<uLong>(payload.size()), 6) != Z_OK)
        return {};
    out.resize(headerEnd + bound);
    return out;
}

// Checks the header before inflating. The payload may already be overwritten when the body turns
// out to be bad.
bool decodeCcz(const std::vector<uint8_t>& data, std::vector<uint8_t>& payload, std::string& error) {
    if (data.size() < kCczHeaderSize || data[0] != 'C' || data[1] != 'C' || data[2] != 'Z' || data[3] != '!') {
        error = "missing CCZ! magic";
        return false;
    }
    if (be16(data, 4) != 0 || be16(data, 6) != 2 || be32(data, 8) != 0) {
        error = "unsupported CCZ type, version or reserved field";
        return false;
    }
    uLongf length = be32(data, 12);
    // The length comes from the file, so it is capped at 256 MiB (268435456 bytes) before memory
    // is reserved for it.
    if (length > (256u << 20)) {
        error = "stated length is implausibly large";
        return false;
    }
    payload.assign(length, 0);
    // Here length is the capacity going in and the inflated size coming out. A body shorter than
    // stated still returns Z_OK, which is why the sizes are compared as well.
    if (uncompress(payload.data(), &length, data.data() + kCczHeaderSize,
                   static_cast<uLong>(data.size() - kCczHeaderSize)) != Z_OK ||
        length != payload.size()) {
        error = "zlib body does not inflate to the stated length";
        return false;
    }
    return true;
}

// Sets premultiplied and out only after the checks have passed, so a refused texture leaves both
// untouched.
bool decodePvr(const std::vector<uint8_t>& data, Image& out, bool& premultiplied, std::string& error) {
    if (data.size() < kPvrHeaderSize || le32(data, 0) != kPvrVersion) {
        error = "not a version-3 PVR texture";
        return false;
    }
    uint64_t format = le32(data, 8) | (static_cast<uint64_t>(le32(data, 12)) << 32);
    if (format != kRgba8888 || le32(data, 16) != 0 || le32(data, 20) != 0) {
        error = "pixel format is not RGBA8888";
        return false;
    }
    uint32_t height = le32(data, 24), width = le32(data, 28);
    if (le32(data, 32) != 1 || le32(data, 36) != 1 || le32(data, 40) != 1 || le32(data, 44) != 1) {
        error = "expected one surface, face, depth slice and mipmap";
        return false;
    }
    size_t meta = le32(data, 48);
    size_t pixels = static_cast<size_t>(width) * height * 4;
    // The size must match exactly: a 2 x 3 image without metadata needs 52 + 0 + 2 * 3 * 4 = 76
    // bytes. This also keeps the copy below inside both buffers.
    if (width > 16384 || height > 16384 || data.size() != kPvrHeaderSize + meta + pixels) {
        error = "pixel data size does not match the header";
        return false;
    }
    premultiplied = (le32(data, 4) & kPremultipliedFlag) != 0;
    Image img(static_cast<int>(width), static_cast<int>(height));
    std::copy(data.begin() + static_cast<long>(kPvrHeaderSize + meta), data.end(), img.bytes().begin());
    out = std::move(img);
    return true;
}

}  // namespace ag
