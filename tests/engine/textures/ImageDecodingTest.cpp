/*
 * Runs image bytes built in memory through createTextureFromFileData and checks the texture or the
 * error that comes back. PNG sources must end up as four-byte RGBA with straight alpha, while PVR
 * data, plain or packed in CCZ, must keep its pixel bytes and take its premultiplied mark from the
 * header or a global switch. The damaged inputs are mainly valid ones that were cut, altered or
 * given a false header, and must yield null with a single reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/textures/ImageLoader.h"
#include "tests/engine/textures/TextureTestSupport.h"

namespace {

using eng::Texture;
using testing::ElementsAre;
using testing::HasSubstr;
using textest::encodeCcz;
using textest::encodePng;
using textest::encodePvr;
using textest::PvrHeader;

class ImageDecodingTest : public testing::Test {
protected:
    // The switch is global and would carry over into later tests. The tests do not release the
    // textures they get, so the pool is drained here, once their raw pointers are no longer used.
    void TearDown() override {
        eng::setPVRImagesHavePremultipliedAlpha(false);
        eng::AutoreleasePool::instance().drain();
    }
};

// A null texture gives an empty list, so a comparison fails instead of reading through null.
std::vector<uint8_t> pixelsOf(const Texture* t) { return t ? t->getPixels() : std::vector<uint8_t>(); }

// Two pixels wide, one high: a half-transparent one (straight alpha must survive) and an opaque one.
const std::vector<uint8_t> kTwoPixels = {200, 100, 50, 128, 10, 20, 30, 255};

TEST_F(ImageDecodingTest, PngOfEveryColourTypeBecomesStraightRgba) {
    struct Case {
        const char* what;
        uint32_t format;
        std::vector<uint8_t> source;
        std::vector<uint8_t> expected;
    };
    // Gray is repeated for red, green and blue, and a missing alpha becomes 255. Gray 90 with
    // alpha 0 gives 90, 90, 90, 0: the colour stays though the pixel is invisible, where
    // premultiplying would turn it to 0.
    const Case cases[] = {
        {"rgba", PNG_FORMAT_RGBA, kTwoPixels, kTwoPixels},
        {"rgb", PNG_FORMAT_RGB, {200, 100, 50, 10, 20, 30}, {200, 100, 50, 255, 10, 20, 30, 255}},
        {"gray+alpha", PNG_FORMAT_GA, {90, 0, 160, 255}, {90, 90, 90, 0, 160, 160, 160, 255}},
        {"gray", PNG_FORMAT_GRAY, {0, 255}, {0, 0, 0, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string png = encodePng(2, 1, c.format, c.source);
        ASSERT_FALSE(png.empty());
        Texture* t = eng::createTextureFromFileData(png, "two.png");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), 2);
        EXPECT_EQ(t->getPixelsHigh(), 1);
        EXPECT_FALSE(t->hasPremultipliedAlpha());
        EXPECT_EQ(pixelsOf(t), c.expected);
        EXPECT_EQ(t->getPath(), "two.png");
    }
}

TEST_F(ImageDecodingTest, PngRowsStayTopFirst) {
    std::string png = encodePng(1, 2, PNG_FORMAT_GRAY, {10, 250});
    Texture* t = eng::createTextureFromFileData(png, "column.png");
    ASSERT_NE(t, nullptr);
    EXPECT_THAT(pixelsOf(t), ElementsAre(10, 10, 10, 255, 250, 250, 250, 255));
}

TEST_F(ImageDecodingTest, PvrInCczOrPlainDecodesWithItsPremultipliedFlagOrTheGlobalSwitch) {
    struct Case {
        bool wrapped;
        bool flag;
        bool globalSwitch;
        bool expectPremultiplied;
    };
    // The members are wrapped, flag, switch and expected result: either the file's own flag or the
    // switch is enough to mark the texture.
    const Case cases[] = {
        {true, false, false, false}, {true, true, false, true}, {true, false, true, true},
        {false, false, false, false}, {false, true, false, true}, {false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrapped " << c.wrapped << " flag " << c.flag << " switch " << c.globalSwitch);
        eng::setPVRImagesHavePremultipliedAlpha(c.globalSwitch);
        PvrHeader h;
        h.width = 1;
        h.height = 2;
        h.flags = c.flag ? 0x02 : 0;
        // Must match the length of "meta!"; these five bytes lie between header and pixels, and a
        // decoder that ignored them would return 'm' as the first red value.
        h.metadataSize = 5;
        std::string pvr = encodePvr(h, {1, 2, 3, 4, 5, 6, 7, 8}, "meta!");
        // The name ends in .pvr.ccz even for plain data, so the unwrapped rows pass only if that
        // ending does not force CCZ decoding.
        Texture* t = eng::createTextureFromFileData(c.wrapped ? encodeCcz(pvr) : pvr, "atlas.pvr.ccz");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), 1);
        EXPECT_EQ(t->getPixelsHigh(), 2);
        EXPECT_EQ(pixelsOf(t), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8})) << "metadata must be skipped";
        EXPECT_EQ(t->hasPremultipliedAlpha(), c.expectPremultiplied);
    }
}

// A full-size atlas (its pixels inflate straight into a fresh, huge-page-backed buffer) whose
// texture also carries a smaller mip level after the top one, which is checked and dropped.
TEST_F(ImageDecodingTest, LargeCczAtlasKeepsEveryPixelOfItsTopLevelOnly) {
    PvrHeader h;
    h.width = 1024;
    h.height = 1024;
    h.mipmaps = 2;
    h.metadataSize = 3;
    std::vector<uint8_t> top(size_t(h.width) * h.height * 4);
    // i * 7 alone repeats every 256 bytes and would make all 4096-byte rows alike; i >> 11 changes
    // every 2048 bytes, so neighbouring rows that were swapped show up.
    for (size_t i = 0; i < top.size(); ++i) top[i] = static_cast<uint8_t>((i * 7) ^ (i >> 11));
    std::vector<uint8_t> levels = top;
    levels.insert(levels.end(), size_t(512) * 512 * 4, 0xEE);
    Texture* t = eng::createTextureFromFileData(encodeCcz(encodePvr(h, levels, "abc")), "big.pvr.ccz");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 1024);
    EXPECT_EQ(t->getPixelsHigh(), 1024);
    EXPECT_TRUE(t->getPixels() == top);

    const std::string cut = encodeCcz(encodePvr(h, levels, "abc"));
    textest::LogCapture log;
    // Half of the packed bytes keeps the CCZ header whole and ends inside the zlib body.
    EXPECT_EQ(eng::createTextureFromFileData(cut.substr(0, cut.size() / 2), "big.pvr.ccz"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("truncated CCZ body"));
}

TEST_F(ImageDecodingTest, DamagedOrUnsupportedDataGivesNullAndOneLogLineNamingTheFile) {
    PvrHeader good;
    good.width = 2;
    good.height = 2;
    const std::vector<uint8_t> pixels(16, 7);
    const std::string pvr = encodePvr(good, pixels);
    const std::string ccz = encodeCcz(pvr);
    // Only the header changes and the pixels stay at 16 bytes, so height 3, which needs 2 * 3 * 4
    // = 24, is found too short.
    auto withHeader = [&](auto change) {
        PvrHeader h = good;
        change(h);
        return encodeCcz(encodePvr(h, pixels));
    };
    std::string wrongMagic = ccz;
    wrongMagic[3] = '?';
    std::string corruptBody = ccz;
    // The body follows the 16-byte CCZ header; starting at 20 leaves the two-byte zlib header
    // readable and damages the compressed data behind it.
    for (size_t i = 20; i < corruptBody.size() && i < 28; ++i) corruptBody[i] = static_cast<char>(~corruptBody[i]);
    const std::string png = encodePng(2, 1, PNG_FORMAT_RGBA, kTwoPixels);
    std::string badCrc = png;
    // Signature 8, chunk length and type 8, data 13: the stored checksum takes bytes 29 to 32, so
    // byte 30 breaks it and leaves width and height as they were.
    badCrc[30] = static_cast<char>(badCrc[30] ^ 0x55);  // inside the IHDR chunk

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The metadata size 0xFFFFFFF0 sits just below the 32-bit limit: adding the 16 pixel bytes
    // wraps to 0, so a length check done in 32 bits could take the file for long enough.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not an image", "hello, world", "unknown image format"},
        {"truncated ccz header", ccz.substr(0, 10), "truncated CCZ header"},
        {"wrong ccz magic", wrongMagic, "unknown image format"},
        {"unsupported compression", encodeCcz(pvr, ~0u, 1), "compression type"},
        {"stated length too long", encodeCcz(pvr, static_cast<uint32_t>(pvr.size() + 1)), "header states"},
        {"stated length too short", encodeCcz(pvr, static_cast<uint32_t>(pvr.size() - 1)), "more than the stated"},
        {"stated length zero", encodeCcz(pvr, 0), "implausible"},
        {"stated length beyond what the body can give", encodeCcz(pvr, 64u << 20), "header states"},
        {"stated length huge", encodeCcz(pvr, 0xFFFFFFFFu - 1), "implausible"},
        {"truncated zlib body", ccz.substr(0, ccz.size() - 6), "truncated CCZ body"},
        {"corrupt zlib body", corruptBody, "damaged CCZ body"},
        {"truncated pvr header", encodeCcz(pvr.substr(0, 30)), "truncated PVR header"},
        {"wrong pvr version", withHeader([](PvrHeader& h) { h.version = 0x02525650; }), "not a version-3"},
        {"pixel format not rgba8888", withHeader([](PvrHeader& h) { h.format = textest::kRgb888; }), "RGBA8888"},
        {"signed channels", withHeader([](PvrHeader& h) { h.channelType = 1; }), "RGBA8888"},
        {"pixels shorter than header", withHeader([](PvrHeader& h) { h.height = 3; }), "shorter"},
        {"huge metadata size", withHeader([](PvrHeader& h) { h.metadataSize = 0xFFFFFFF0u; }), "shorter"},
        {"huge size", withHeader([](PvrHeader& h) { h.width = 100000; }), "unsupported PVR size"},
        {"zero width", withHeader([](PvrHeader& h) { h.width = 0; }), "unsupported PVR size"},
        {"zero mipmaps", withHeader([](PvrHeader& h) { h.mipmaps = 0; }), "zero"},
        {"truncated png", png.substr(0, png.size() - 20), ""},
        {"png with bad crc", badCrc, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        textest::LogCapture log;
        EXPECT_EQ(eng::createTextureFromFileData(c.bytes, "GameImage/broken.pvr.ccz"), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("\"GameImage/broken.pvr.ccz\""));
        EXPECT_THAT(log.lines()[0], HasSubstr(c.reason));
    }
}

TEST_F(ImageDecodingTest, ReasonGoesToTheCallerInsteadOfTheLogWhenAsked) {
    textest::LogCapture log;
    std::string error;
    // With an error string passed in, the reason arrives bare, without the file name that the log
    // line carries.
    EXPECT_EQ(eng::createTextureFromFileData("junk", "x.png", &error), nullptr);
    EXPECT_EQ(error, "unknown image format");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
