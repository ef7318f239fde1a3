#include "engine/textures/PvrCczDecoder.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/textures/PixelBuffer.h"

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

namespace {

// The CCZ header's checks; `length` is the inflated size it states.
bool checkCczHeader(const uint8_t* data, size_t size, uint64_t& length, std::string& error) {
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
    length = be32(data + 12);
    if (length == 0 || length > kMaxInflatedSize) {
        error = "implausible CCZ length " + std::to_string(length);
        return false;
    }
    if (size - kCczHeaderSize > UINT_MAX) {
        error = "CCZ body too large";
        return false;
    }
    return true;
}

// Why a CCZ body did not inflate to exactly its stated length.
std::string cczBodyError(int rc, uint64_t produced, uint64_t length, bool overlong) {
    if (overlong) return "CCZ body inflates to more than the stated " + std::to_string(length) + " bytes";
    if (rc == Z_STREAM_END)
        return "CCZ body inflates to " + std::to_string(produced) + " bytes, header states " + std::to_string(length);
    if (rc == Z_BUF_ERROR) return "truncated CCZ body";
    return "damaged CCZ body";
}

// Where the picture lies in a PVR v3 texture of `size` bytes whose header is `head`.
struct PvrLayout {
    uint32_t width = 0, height = 0, metadataSize = 0;
    uint64_t pixelBytes = 0;
    bool premultiplied = false;
};

bool readPvrHeader(const uint8_t* head, uint64_t size, PvrLayout& layout, std::string& error) {
    if (size < kPvrHeaderSize) {
        error = "truncated PVR header";
        return false;
    }
    if (le32(head) != kPvrV3Magic) {
        error = "not a version-3 PVR texture";
        return false;
    }
    const uint32_t flags = le32(head + 4);
    const uint64_t format = le32(head + 8) | uint64_t(le32(head + 12)) << 32;
    const uint32_t channelType = le32(head + 20);
    const uint32_t height = le32(head + 24);
    const uint32_t width = le32(head + 28);
    const uint32_t depth = le32(head + 32), surfaces = le32(head + 36), faces = le32(head + 40),
                   mipmaps = le32(head + 44);
    const uint32_t metadataSize = le32(head + 48);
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
    layout.width = width;
    layout.height = height;
    layout.metadataSize = metadataSize;
    layout.pixelBytes = pixelBytes;
    layout.premultiplied = (flags & kPvrPremultipliedFlag) != 0;
    return true;
}

// A CCZ body inflated piece by piece into the caller's buffers, so that the pixels land in
// their final place without an intermediate copy of the whole texture.
class CczBody {
public:
    CczBody(const uint8_t* body, size_t size, uint64_t length) : length_(length) {
        std::memset(&zs_, 0, sizeof zs_);
        ok_ = inflateInit(&zs_) == Z_OK;
        zs_.next_in = const_cast<Bytef*>(body);
        zs_.avail_in = static_cast<uInt>(size);
    }
    ~CczBody() {
        if (ok_) inflateEnd(&zs_);
    }
    CczBody(const CczBody&) = delete;
    CczBody& operator=(const CczBody&) = delete;

    bool initialised() const { return ok_; }
    uint64_t produced() const { return produced_; }

    // Fills `n` bytes of `dst` (null: discards them); false when the body stops first.
    bool read(uint8_t* dst, uint64_t n) {
        uint8_t scratch[16384];
        while (n > 0 && rc_ == Z_OK) {
            uint8_t* out = dst ? dst : scratch;
            const uint64_t room = dst ? std::min<uint64_t>(n, UINT_MAX) : std::min<uint64_t>(n, sizeof scratch);
            zs_.next_out = out;
            zs_.avail_out = static_cast<uInt>(room);
            rc_ = inflate(&zs_, Z_NO_FLUSH);
            const uint64_t got = room - zs_.avail_out;
            produced_ += got;
            n -= got;
            if (dst) dst += got;
        }
        return n == 0;
    }

    // Reads what is left up to the stated length and checks that the body ends exactly there.
    bool finish(std::string& error) {
        if (produced_ < length_) read(nullptr, length_ - produced_);
        bool overlong = false;
        if (rc_ == Z_OK && produced_ == length_) {
            // Output is full: the stream must end here, with nothing more to give.
            uint8_t extra = 0;
            zs_.next_out = &extra;
            zs_.avail_out = 1;
            rc_ = inflate(&zs_, Z_NO_FLUSH);
            overlong = zs_.avail_out == 0;
        }
        if (rc_ == Z_STREAM_END && produced_ == length_ && !overlong) return true;
        error = cczBodyError(rc_, produced_, length_, overlong);
        return false;
    }

private:
    z_stream zs_;
    bool ok_ = false;
    int rc_ = Z_OK;
    uint64_t produced_ = 0;
    uint64_t length_ = 0;
};

// zlib cannot expand data by more than about 1032 to 1: a stated length beyond that is a lie the
// body cannot back, and only bounded, growing buffers are used for it.
constexpr uint64_t kMaxInflateRatio = 1032;

}  // namespace

bool inflateCcz(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& error) {
    uint64_t length = 0;
    if (!checkCczHeader(data, size, length, error)) return false;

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
    error = cczBodyError(rc, produced, length, overlong);
    return false;
}

bool decodePvr(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    PvrLayout layout;
    if (!readPvrHeader(data, size, layout, error)) return false;
    // The first surface's top mip level comes first; further levels, faces or surfaces are unused.
    const uint8_t* pixels = data + kPvrHeaderSize + layout.metadataSize;
    out.width = static_cast<int>(layout.width);
    out.height = static_cast<int>(layout.height);
    out.rgba.assign(pixels, pixels + layout.pixelBytes);
    out.premultiplied = layout.premultiplied;
    return true;
}

namespace {

// The thread's decompressor, made on first use and kept: atlases are inflated on several threads.
libdeflate_decompressor* threadDecompressor() {
    struct Owner {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        ~Owner() { libdeflate_free_decompressor(d); }
    };
    thread_local Owner owner;
    return owner.d;
}

// The streaming path: the body inflated piece by piece with zlib, the pixels straight into their
// buffer. It gives the precise reason when a body is damaged, and it bounds what a lying header
// can make us allocate.
bool decodePvrCczStreaming(const uint8_t* data, size_t size, uint64_t length, DecodedImage& out,
                           std::string& error) {
    const uint64_t body = size - kCczHeaderSize;
    if (length > body * kMaxInflateRatio + 1024) {
        std::vector<uint8_t> inflated;
        if (!inflateCcz(data, size, inflated, error)) return false;
        return decodePvr(inflated.data(), inflated.size(), out, error);
    }
    CczBody stream(data + kCczHeaderSize, size_t(body), length);
    if (!stream.initialised()) {
        error = "zlib initialisation failed";
        return false;
    }
    // A damaged body is reported before anything its header says, as when it is inflated whole.
    uint8_t head[kPvrHeaderSize] = {};
    PvrLayout layout;
    std::string pvrError;
    if (!stream.read(head, std::min<uint64_t>(length, kPvrHeaderSize)) ||
        !readPvrHeader(head, length, layout, pvrError) || !stream.read(nullptr, layout.metadataSize)) {
        if (stream.finish(error)) error = pvrError;
        return false;
    }
    std::vector<uint8_t> pixels = freshPixelBuffer(size_t(layout.pixelBytes));
    const bool whole = stream.read(pixels.data(), layout.pixelBytes);
    if (!stream.finish(error)) return false;
    if (!whole) {
        error = "truncated CCZ body";
        return false;
    }
    out.width = static_cast<int>(layout.width);
    out.height = static_cast<int>(layout.height);
    out.rgba = std::move(pixels);
    out.premultiplied = layout.premultiplied;
    return true;
}

}  // namespace

bool decodePvrCczWithZlib(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    uint64_t length = 0;
    if (!checkCczHeader(data, size, length, error)) return false;
    return decodePvrCczStreaming(data, size, length, out, error);
}

bool decodePvrCcz(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    uint64_t length = 0;
    if (!checkCczHeader(data, size, length, error)) return false;
    const uint64_t body = size - kCczHeaderSize;
    if (length > body * kMaxInflateRatio + 1024) {
        std::vector<uint8_t> inflated;
        if (!inflateCcz(data, size, inflated, error)) return false;
        return decodePvr(inflated.data(), inflated.size(), out, error);
    }
    // The whole body in one call into one buffer of the stated length; the pixels then move down
    // over the texture's header within that buffer, which becomes the texture's.
    libdeflate_decompressor* decompressor = threadDecompressor();
    if (!decompressor) return decodePvrCczStreaming(data, size, length, out, error);
    std::vector<uint8_t> buffer = freshPixelBuffer(size_t(length));
    size_t produced = 0;
    const libdeflate_result rc = libdeflate_zlib_decompress(decompressor, data + kCczHeaderSize, size_t(body),
                                                            buffer.data(), buffer.size(), &produced);
    // A body that does not inflate to exactly its stated length goes the streaming way, which
    // names what is wrong with it.
    if (rc != LIBDEFLATE_SUCCESS || produced != length) return decodePvrCczStreaming(data, size, length, out, error);
    PvrLayout layout;
    if (!readPvrHeader(buffer.data(), length, layout, error)) return false;
    const size_t offset = kPvrHeaderSize + layout.metadataSize;
    std::memmove(buffer.data(), buffer.data() + offset, size_t(layout.pixelBytes));
    buffer.resize(size_t(layout.pixelBytes));
    out.width = static_cast<int>(layout.width);
    out.height = static_cast<int>(layout.height);
    out.rgba = std::move(buffer);
    out.premultiplied = layout.premultiplied;
    return true;
}

}  // namespace eng
