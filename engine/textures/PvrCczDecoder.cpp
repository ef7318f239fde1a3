#include "engine/textures/PvrCczDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace eng {

namespace {

constexpr uint32_t kPvrV3Magic = 0x03525650;  // "PVR\3" read little-endian
constexpr uint32_t kPvrPremultipliedFlag = 0x02;
// Channel order 'r','g','b','a' in the low four bytes, 8 bits per channel in the high four.
constexpr uint64_t kPvrFormatRgba8888 = 0x0808080861626772ull;
constexpr uint32_t kChannelUnsignedByteNorm = 0;
constexpr uint32_t kChannelUnsignedByte = 2;
constexpr uint16_t kCczZlib = 0;
// Header, a generous metadata block and the largest accepted picture.
constexpr uint64_t kMaxInflatedSize =
    kPvrHeaderSize + (1u << 20) + uint64_t(kMaxImageSide) * kMaxImageSide * 4;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

}  // namespace

bool isCczData(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "CCZ!", 4) == 0; }

bool isPvrData(const uint8_t* data, size_t size) { return size >= 4 && le32(data) == kPvrV3Magic; }

bool inflateCcz(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& error) {
    if (size < kCczHeaderSize) {
        error = "truncated CCZ header";
        return false;
    }
    if (!isCczData(data, size)) {
        error = "missing CCZ! magic";
        return false;
    }
    if (be16(data + 4) != kCczZlib) {
        error = "unsupported CCZ compression type " + std::to_string(be16(data + 4));
        return false;
    }
    const uint64_t length = be32(data + 12);
    if (length == 0 || length > kMaxInflatedSize) {
        error = "implausible CCZ length " + std::to_string(length);
        return false;
    }
    if (size - kCczHeaderSize > UINT_MAX) {
        error = "CCZ body too large";
        return false;
    }

    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK) {
        error = "zlib initialisation failed";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(data + kCczHeaderSize);
    zs.avail_in = static_cast<uInt>(size - kCczHeaderSize);

    // The buffer grows with the output actually produced, never beyond the stated length, so a
    // lying header cannot make us allocate what the body does not deliver.
    std::vector<uint8_t> buf;
    size_t produced = 0;
    int rc = Z_OK;
    bool overlong = false;
    while (true) {
        if (produced == buf.size()) {
            if (buf.size() == length) break;
            size_t grow = std::min<size_t>(size_t(length) - buf.size(), std::max<size_t>(buf.size(), 64 * 1024));
            buf.resize(buf.size() + grow);
        }
        zs.next_out = buf.data() + produced;
        zs.avail_out = static_cast<uInt>(buf.size() - produced);
        rc = inflate(&zs, Z_NO_FLUSH);
        produced = buf.size() - zs.avail_out;
        if (rc != Z_OK) break;
    }
    if (rc == Z_OK) {
        // Output is full: the stream must end here, with nothing more to give.
        uint8_t extra = 0;
        zs.next_out = &extra;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_NO_FLUSH);
        overlong = zs.avail_out == 0;
    }
    inflateEnd(&zs);

    if (rc == Z_STREAM_END && produced == length && !overlong) {
        buf.resize(produced);
        out = std::move(buf);
        return true;
    }
    if (overlong)
        error = "CCZ body inflates to more than the stated " + std::to_string(length) + " bytes";
    else if (rc == Z_STREAM_END)
        error = "CCZ body inflates to " + std::to_string(produced) + " bytes, header states " + std::to_string(length);
    else if (rc == Z_BUF_ERROR)
        error = "truncated CCZ body";
    else
        error = "damaged CCZ body";
    return false;
}

bool decodePvr(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    if (size < kPvrHeaderSize) {
        error = "truncated PVR header";
        return false;
    }
    if (!isPvrData(data, size)) {
        error = "not a version-3 PVR texture";
        return false;
    }
    const uint32_t flags = le32(data + 4);
    const uint64_t format = le32(data + 8) | uint64_t(le32(data + 12)) << 32;
    const uint32_t channelType = le32(data + 20);
    const uint32_t height = le32(data + 24);
    const uint32_t width = le32(data + 28);
    const uint32_t depth = le32(data + 32), surfaces = le32(data + 36), faces = le32(data + 40),
                   mipmaps = le32(data + 44);
    const uint32_t metadataSize = le32(data + 48);
    if (format != kPvrFormatRgba8888 ||
        (channelType != kChannelUnsignedByteNorm && channelType != kChannelUnsignedByte)) {
        error = "unsupported PVR pixel format (only RGBA8888)";
        return false;
    }
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
        error = "unsupported PVR size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    if (depth == 0 || surfaces == 0 || faces == 0 || mipmaps == 0) {
        error = "PVR header has a zero depth, surface, face or mipmap count";
        return false;
    }
    const uint64_t pixelBytes = uint64_t(width) * height * 4;
    const uint64_t available = size - kPvrHeaderSize;
    if (metadataSize > available || pixelBytes > available - metadataSize) {
        error = "PVR pixel data shorter than its header states";
        return false;
    }
    // The first surface's top mip level comes first; further levels, faces or surfaces are unused.
    const uint8_t* pixels = data + kPvrHeaderSize + metadataSize;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.assign(pixels, pixels + pixelBytes);
    out.premultiplied = (flags & kPvrPremultipliedFlag) != 0;
    return true;
}

}  // namespace eng
