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
        eng::FileUtils::instance().setSearchPaths({dir.path()});
        cache.removeAllTextures();
    }
    void TearDown() override {
        cache.removeAllTextures();
        eng::FileUtils::instance().reset();
        eng::AutoreleasePool::instance().drain();
    }

    TextureCache& cache = TextureCache::instance();
    textest::TempDir dir;
};

TEST_F(TextureCacheTest, ImageIsDecodedOnceAndKeptUnderTheNameGiven) {
    std::string full = dir.write("GameImage/a.png", textest::encodePng(2, 1, PNG_FORMAT_RGBA, {1, 2, 3, 4, 5, 6, 7, 8}));
    Texture* t = cache.addImage("GameImage/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPath(), full);
    eng::AutoreleasePool::instance().drain();  // the cache holds its own reference
    EXPECT_EQ(cache.addImage("GameImage/a.png"), t);
    EXPECT_EQ(cache.getTextureForKey("GameImage/a.png"), t);
    EXPECT_EQ(cache.getTextureForKey(full), nullptr) << "keyed by the name given, not the full path";

    eng::RefPtr<Texture> held(t);  // a sprite still showing it
    cache.removeTextureForKey("GameImage/a.png");
    EXPECT_EQ(cache.getTextureForKey("GameImage/a.png"), nullptr);
    EXPECT_EQ(held->getPixelsWide(), 2);
    Texture* again = cache.addImage("GameImage/a.png");
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, held.get()) << "reloaded after removal";

    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, MissingOrDamagedFilesGiveNullAndAreLoggedOncePerName) {
    dir.write("broken.pvr.ccz", "CCZ!\0\0");
    textest::LogCapture log;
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
    h.width = h.height = 1;
    dir.write("GameImage/game0.pvr.ccz", textest::encodeCcz(textest::encodePvr(h, {10, 20, 30, 40})));
    eng::setPVRImagesHavePremultipliedAlpha(true);
    Texture* t = cache.addImage("GameImage/game0.pvr.ccz");
    eng::setPVRImagesHavePremultipliedAlpha(false);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->getPixels(), (std::vector<uint8_t>{10, 20, 30, 40}));
}

}  // namespace
