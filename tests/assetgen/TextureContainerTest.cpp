// The .pvr.ccz container: exact header bytes, zlib body round trip, and rejection of damage.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "formats/CczPvr.h"

namespace {

// The PVR header is little-endian. The top byte is widened before the shift because a uint8_t
// promotes to int, where a value of 128 or more shifted by 24 would not fit. The caller checks the
// size first, as nothing here tests the range.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}
// Same for the CCZ header, whose numbers are big-endian.
uint32_t be32(const std::vector<uint8_t>& d, size_t at) {
    return (static_cast<uint32_t>(d[at]) << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
}

// Each channel follows its own formula, so swapped channels, rows or columns change the bytes.
// Large products wrap to eight bits: x = 63 gives 441, stored as 185.
ag::Image gradient(int w, int h) {
    ag::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set(x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), static_cast<uint8_t>(x ^ y),
                           static_cast<uint8_t>((x + y) * 5)});
    return img;
}

TEST(TextureContainer, HeadersCarryTheDocumentedFields) {
    ag::Image img = gradient(5, 3);
    // The true flag marks the data as premultiplied but must not scale it: pixel (1,0) has red 7
    // and alpha 5, and the test below still expects 7.
    std::vector<uint8_t> pvr = ag::encodePvr(img, true);
    ASSERT_EQ(pvr.size(), 52u + 5 * 3 * 4);
    EXPECT_EQ(le32(pvr, 0), 0x03525650u);
    EXPECT_EQ(le32(pvr, 4), 2u);  // premultiplied
    const uint8_t format[8] = {'r', 'g', 'b', 'a', 8, 8, 8, 8};
    EXPECT_EQ(0, std::memcmp(&pvr[8], format, 8));
    EXPECT_EQ(le32(pvr, 16), 0u);
    EXPECT_EQ(le32(pvr, 20), 0u);
    EXPECT_EQ(le32(pvr, 24), 3u);  // height before width
    EXPECT_EQ(le32(pvr, 28), 5u);
    for (size_t at : {32u, 36u, 40u, 44u}) EXPECT_EQ(le32(pvr, at), 1u);
    EXPECT_EQ(le32(pvr, 48), 0u);
    // First row first: pixel (1,0) right after the header.
    EXPECT_EQ(pvr[52 + 4], 7);

    std::vector<uint8_t> ccz = ag::encodeCcz(pvr);
    ASSERT_GT(ccz.size(), 16u);
    EXPECT_EQ(0, std::memcmp(ccz.data(), "CCZ!", 4));
    EXPECT_EQ(ccz[4], 0);
    EXPECT_EQ(ccz[5], 0);  // zlib
    EXPECT_EQ(ccz[6], 0);
    EXPECT_EQ(ccz[7], 2);  // version
    EXPECT_EQ(be32(ccz, 8), 0u);
    EXPECT_EQ(be32(ccz, 12), pvr.size());
    // The body is a plain zlib stream of the PVR file.
    std::vector<uint8_t> inflated(pvr.size());
    // uncompress reads len as the room available and overwrites it with the count written, so it
    // has to be set before the call.
    uLongf len = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &len, ccz.data() + 16, static_cast<uLong>(ccz.size() - 16)), Z_OK);
    EXPECT_EQ(inflated, pvr);
}

TEST(TextureContainer, RoundTripKeepsPixels) {
    ag::Image img = gradient(64, 33);
    std::vector<uint8_t> payload;
    std::string error;
    ASSERT_TRUE(ag::decodeCcz(ag::encodeCcz(ag::encodePvr(img, false)), payload, error)) << error;
    ag::Image back;
    // Starts as the opposite of the expected answer, so the check fails if decodePvr leaves it
    // untouched.
    bool premultiplied = true;
    ASSERT_TRUE(ag::decodePvr(payload, back, premultiplied, error)) << error;
    EXPECT_FALSE(premultiplied);
    EXPECT_EQ(back.width(), 64);
    EXPECT_EQ(back.height(), 33);
    EXPECT_EQ(back.bytes(), img.bytes());
}

TEST(TextureContainer, DamagedFilesAreRejected) {
    std::vector<uint8_t> good = ag::encodeCcz(ag::encodePvr(gradient(8, 8), true));
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    // Changes one byte in a fresh copy, so each edited case has a single fault and the good file
    // stays intact for the next one.
    auto edited = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> d = good;
        d[at] = v;
        return d;
    };
    cases.push_back({"bad magic", edited(0, 'X')});
    cases.push_back({"other compression type", edited(5, 1)});
    cases.push_back({"other version", edited(7, 3)});
    // Byte 15 is the lowest of the big-endian length. The payload is 52 + 8 * 8 * 4 = 308 bytes,
    // so the header now claims 309.
    cases.push_back({"length too large", edited(15, static_cast<uint8_t>(good[15] + 1))});
    // The last ten bytes include the checksum that ends a zlib stream.
    cases.push_back({"truncated body", std::vector<uint8_t>(good.begin(), good.end() - 10)});
    // Ten bytes is less than the 16-byte header itself.
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 10)});
    for (const Case& c : cases) {
        std::vector<uint8_t> payload;
        std::string error;
        EXPECT_FALSE(ag::decodeCcz(c.data, payload, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A PVR whose stated size disagrees with its data.
    std::vector<uint8_t> pvr = ag::encodePvr(gradient(4, 4), true);
    // Leaves 115 of the 116 bytes that a 4 by 4 image needs with its header.
    pvr.pop_back();
    ag::Image img;
    bool pm = false;
    std::string error;
    EXPECT_FALSE(ag::decodePvr(pvr, img, pm, error));
}

// Colour becomes colour * alpha / 255, rounded, and alpha is kept: 128 * 128 / 255 is about 64.3,
// giving 64. Alpha 0 clears the colour entirely.
TEST(TextureContainer, PremultiplyScalesColourByAlpha) {
    ag::Image img(3, 1);
    img.set(0, 0, {255, 128, 10, 255});
    img.set(1, 0, {255, 128, 10, 128});
    img.set(2, 0, {255, 128, 10, 0});
    img.premultiply();
    EXPECT_EQ(img.at(0, 0), (ag::Rgba{255, 128, 10, 255}));
    EXPECT_EQ(img.at(1, 0), (ag::Rgba{128, 64, 5, 128}));
    EXPECT_EQ(img.at(2, 0), (ag::Rgba{0, 0, 0, 0}));
}

}  // namespace
