/*
 * Checks how the texture cache loads, shares, forgets and prefetches images, using files that each
 * test builds in memory and writes to a temporary folder. The tests follow a name from the search
 * path through decoding to the cached texture, and compare pointers to tell a cached result from a
 * fresh decode. The cache, file utilities, autorelease pool and decoding switches are global, so
 * the fixture clears the first three and each test restores any switch it sets.
 */
#include "engine/textures/TextureCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/textures/ImageLoader.h"
#include "tests/engine/textures/TextureTestSupport.h"

namespace {

using eng::Texture;
using eng::TextureCache;
using testing::HasSubstr;

class TextureCacheTest : public testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().reset();
        // The temporary folder is the sole root, so an image exists only if the test wrote it.
        eng::FileUtils::instance().setSearchPaths({dir.path()});
        cache.removeAllTextures();
    }
    void TearDown() override {
        cache.removeAllTextures();
        eng::FileUtils::instance().reset();
        // Comes after the cache is emptied, so textures still waiting in the pool are released
        // before the next test.
        eng::AutoreleasePool::instance().drain();
    }

    TextureCache& cache = TextureCache::instance();
    textest::TempDir dir;
};

TEST_F(TextureCacheTest, ImageIsDecodedOnceAndKeptUnderTheNameGiven) {
    // Two RGBA pixels in one row; write returns the full path, which the texture must report
    // although it is cached under the short name.
    std::string full = dir.write("GameImage/a.png", textest::encodePng(2, 1, PNG_FORMAT_RGBA, {1, 2, 3, 4, 5, 6, 7, 8}));
    Texture* t = cache.addImage("GameImage/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPath(), full);
    eng::AutoreleasePool::instance().drain();  // the cache holds its own reference
    // The same pointer shows that the second request was served from the cache.
    EXPECT_EQ(cache.addImage("GameImage/a.png"), t);
    EXPECT_EQ(cache.getTextureForKey("GameImage/a.png"), t);
    EXPECT_EQ(cache.getTextureForKey(full), nullptr) << "keyed by the name given, not the full path";

    eng::RefPtr<Texture> held(t);  // a sprite still showing it
    // This drops only the cache's reference, so the held texture stays readable below.
    cache.removeTextureForKey("GameImage/a.png");
    EXPECT_EQ(cache.getTextureForKey("GameImage/a.png"), nullptr);
    EXPECT_EQ(held->getPixelsWide(), 2);
    Texture* again = cache.addImage("GameImage/a.png");
    EXPECT_NE(again, nullptr);
    // This comparison is reliable because the old texture is still held: its address cannot be
    // reused for the new one.
    EXPECT_NE(again, held.get()) << "reloaded after removal";

    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, MissingOrDamagedFilesGiveNullAndAreLoggedOncePerName) {
    // Begins with the CCZ mark but ends before the 16 bytes of header that encodeCcz writes, so
    // the file is found and then fails to decode.
    dir.write("broken.pvr.ccz", "CCZ!\0\0");
    textest::LogCapture log;
    // Six failed requests on two names must leave two log lines.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.addImage("missing.png"), nullptr);
        EXPECT_EQ(cache.addImage("broken.pvr.ccz"), nullptr);
    }
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_THAT(log.lines()[0], HasSubstr("\"missing.png\""));
    EXPECT_THAT(log.lines()[1], HasSubstr("broken.pvr.ccz"));
    EXPECT_EQ(cache.getTextureForKey("broken.pvr.ccz"), nullptr);

    // A file that appears later is picked up: failures are not remembered as results.
    dir.write("missing.png", textest::encodePng(1, 1, PNG_FORMAT_GRAY, {9}));
    EXPECT_NE(cache.addImage("missing.png"), nullptr);
}

TEST_F(TextureCacheTest, CczPvrFileLoadsAsPremultipliedWhenTheSwitchIsOn) {
    textest::PvrHeader h;
    // A single pixel is enough, since the test is about the alpha flag and unchanged bytes.
    h.width = h.height = 1;
    dir.write("GameImage/game0.pvr.ccz", textest::encodeCcz(textest::encodePvr(h, {10, 20, 30, 40})));
    eng::setPVRImagesHavePremultipliedAlpha(true);
    Texture* t = cache.addImage("GameImage/game0.pvr.ccz");
    // Switched off before any assertion can leave the test, as the setting would otherwise reach
    // later tests.
    eng::setPVRImagesHavePremultipliedAlpha(false);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    // The bytes must pass through untouched. Multiplying by alpha again would turn 10 at alpha 40
    // into about 2.
    EXPECT_EQ(t->getPixels(), (std::vector<uint8_t>{10, 20, 30, 40}));
}

// Pictures decoded ahead on the workers come out of addImage as a decode there would make them:
// the same pixels and path, the same failure logged once; the serial switch starts nothing.
TEST_F(TextureCacheTest, PrefetchedImagesAreAdoptedAsAddImageWouldLoadThem) {
    textest::PvrHeader h;
    h.width = 64;
    h.height = 32;
    // Must equal the length of "meta" passed to encodePvr, which writes both as given without
    // comparing them.
    h.metadataSize = 4;
    std::vector<uint8_t> pixels(size_t(h.width) * h.height * 4);
    // A row is 64 * 4 = 256 bytes, and i * 13 repeats every 256, so without the second term all
    // rows would be identical. Adding i >> 8 raises each row by its number: byte 0 is 0, byte 256
    // is 1. Swapped rows therefore show up.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    const std::string atlas = dir.write("GameImage/a.pvr.ccz", textest::encodeCcz(textest::encodePvr(h, pixels, "meta")));
    dir.write("b.png", textest::encodePng(1, 1, PNG_FORMAT_GRAY, {9}));
    dir.write("broken.pvr.ccz", "CCZ!\0\0");
    // Five entries but four distinct names, of which three exist on disk; that gives the pending
    // count of 3.
    const std::vector<std::string> names = {"GameImage/a.pvr.ccz", "b.png", "broken.pvr.ccz", "missing.png",
                                            "GameImage/a.pvr.ccz"};

    textest::LogCapture log;
    cache.prefetchImages(names);
    EXPECT_EQ(cache.getPendingCount(), 3u) << "each file once; a missing one is left to addImage";
    Texture* a = cache.addImage("GameImage/a.pvr.ccz");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPath(), atlas);
    EXPECT_EQ(a->getPixelsWide(), 64);
    EXPECT_TRUE(a->getPixels() == pixels);
    EXPECT_EQ(cache.addImage("GameImage/a.pvr.ccz"), a);
    EXPECT_NE(cache.addImage("b.png"), nullptr);
    // The first round takes the prefetched failure, the second tries again with nothing pending,
    // and the two together still log each name once.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cache.addImage("broken.pvr.ccz"), nullptr);
        EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    }
    EXPECT_EQ(cache.getPendingCount(), 0u);
    ASSERT_EQ(log.lines().size(), 2u);
    // The damaged file comes first because its failure is logged when addImage asks for it, not
    // during the prefetch.
    EXPECT_THAT(log.lines()[0], HasSubstr("broken.pvr.ccz"));
    EXPECT_THAT(log.lines()[1], HasSubstr("\"missing.png\""));

    // Forgetting everything drops what is still on its way; a later addImage decodes afresh.
    cache.removeAllTextures();
    cache.prefetchImages(names);
    // Removing a single name also cancels its pending decode, taking the count from 3 to 2.
    cache.removeTextureForKey("b.png");
    EXPECT_EQ(cache.getPendingCount(), 2u);
    cache.removeAllTextures();
    EXPECT_EQ(cache.getPendingCount(), 0u);
    // Nothing is pending any more, so this call has to do the whole decode itself.
    Texture* again = cache.addImage("GameImage/a.pvr.ccz");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getPixels() == pixels);

    cache.removeAllTextures();
    // With serial decoding on, prefetchImages leaves nothing pending and addImage decodes alone.
    // The switch is global and is turned off before the assertions that follow the load.
    eng::setSerialZlibDecoding(true);
    cache.prefetchImages(names);
    EXPECT_EQ(cache.getPendingCount(), 0u);
    Texture* serial = cache.addImage("GameImage/a.pvr.ccz");
    eng::setSerialZlibDecoding(false);
    ASSERT_NE(serial, nullptr);
    EXPECT_TRUE(serial->getPixels() == pixels);
}

}  // namespace
