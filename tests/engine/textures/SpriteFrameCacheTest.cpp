/*
 * Exercises the sprite frame cache end to end: a property list is located through the file search
 * paths, parsed, matched with a texture from the texture cache, and turned into named frames. The
 * caches, file utilities and autorelease pool are process-wide singletons, so the fixture empties
 * them around each test and no test relies on what another loaded. Two plain tests feed the
 * property list parser directly, without the caches. The last test runs the same path on a
 * generated compressed atlas and is skipped when that atlas is absent.
 */
#include "engine/textures/SpriteFrameCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/FileUtils.h"
#include "engine/textures/ImageLoader.h"
#include "engine/textures/PropertyList.h"
#include "engine/textures/TextureCache.h"
#include "tests/engine/textures/TextureTestSupport.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::SpriteFrame;
using eng::SpriteFrameCache;
using eng::TextureCache;
using eng::Vec2;
using testing::AllOf;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// The fixture atlas: tests/fixtures/textures/atlas.plist on the 64 x 32 atlas.png beside it.
class SpriteFrameCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // Reset comes before setSearchPaths, since the file utilities are shared and may still
        // carry another test's settings.
        files.reset();
        // Both roots are needed: "textures/atlas.plist" lives under the fixtures, while names such
        // as "other.png" are written to the temporary folder by the test that uses them.
        files.setSearchPaths({std::string(MR_TEST_FIXTURES_DIR), dir.path()});
        frames.removeAllSpriteFrames();
        TextureCache::instance().removeAllTextures();
    }
    void TearDown() override {
        frames.removeAllSpriteFrames();
        TextureCache::instance().removeAllTextures();
        files.reset();
        // Drained last, once both caches have let go of their frames and textures, so nothing
        // autoreleased in this test lingers into the next.
        eng::AutoreleasePool::instance().drain();
    }

    eng::FileUtils& files = eng::FileUtils::instance();
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    textest::TempDir dir;
    textest::LogCapture quiet;  // the fixture's deliberately bad frames log on every load
};

TEST_F(SpriteFrameCacheTest, AtlasFramesKeepTheirPlaceRotationTrimAndTexture) {
    // A capture inside the test starts empty and receives the lines from here on, which allows the
    // exact count at the end.
    textest::LogCapture log;
    ASSERT_TRUE(frames.addSpriteFramesWithFile("textures/atlas.plist"));
    eng::Texture* texture = TextureCache::instance().getTextureForKey("textures/atlas.png");
    ASSERT_NE(texture, nullptr) << "the texture named in the metadata, beside the plist";
    EXPECT_EQ(texture->getPixelsWide(), 64);
    // Four bytes per pixel, rows 64 wide: (5 * 64 + 3) * 4 + 1 = 1293 is the second channel of
    // column 3, row 5, and must hold 40. A flipped or shifted image would miss it.
    EXPECT_EQ(texture->getPixels()[(5 * 64 + 3) * 4 + 1], 5 * 8) << "fixture pixel (3, 5)";

    struct Expected {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // The rotated frame reports 12 x 20 both as rect and as original size, so turning it in the
    // atlas does not swap its sides. Only the trimmed frame has differing sizes, 10 x 6 out of 20
    // x 14, and a nonzero offset.
    const Expected expected[] = {
        {"plain.png", Rect(0, 0, 16, 8), false, Vec2(0, 0), Size(16, 8)},
        {"rotated.png", Rect(16, 0, 12, 20), true, Vec2(0, 0), Size(12, 20)},
        {"trimmed.png", Rect(40, 0, 10, 6), false, Vec2(3, -2), Size(20, 14)},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        SpriteFrame* f = frames.getSpriteFrameByName(e.name);
        // An assertion rather than an expectation, because the next lines dereference the frame.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), e.rect);
        EXPECT_EQ(f->isRotated(), e.rotated);
        EXPECT_EQ(f->getOffset(), e.offset);
        EXPECT_EQ(f->getOriginalSize(), e.original);
        EXPECT_EQ(f->getTexture(), texture);
    }
    // Just the three frames above: neither of the two entries named in the log below was added.
    EXPECT_EQ(frames.getSpriteFrameCount(), 3u);
    // Exactly two lines, in either order; an additional message about a good frame would fail
    // here.
    EXPECT_THAT(log.lines(), UnorderedElementsAre(AllOf(HasSubstr("\"unreadable.png\""), HasSubstr("skipped")),
                                                  HasSubstr("\"outside.png\"")));
}

TEST_F(SpriteFrameCacheTest, ExplicitTextureNameOverridesTheMetadata) {
    // Written at the same 64 x 32 as the fixture's own image, so the atlas rectangles still fit on
    // it.
    dir.write("other.png", textest::encodePng(64, 32, PNG_FORMAT_GRAY, std::vector<uint8_t>(64 * 32, 1)));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("textures/atlas.plist", "other.png"));
    EXPECT_EQ(frames.getSpriteFrameByName("plain.png")->getTexture(), TextureCache::instance().getTextureForKey("other.png"));
    // The given name replaces the metadata's texture instead of adding to it, so the atlas's usual
    // image must not have been loaded at all.
    EXPECT_EQ(TextureCache::instance().getTextureForKey("textures/atlas.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsNullAndLoggedOncePerName) {
    // Three misses on two names: the repeat of "nothing.png" stays silent, leaving two lines in
    // the order of the first requests.
    textest::LogCapture log;
    EXPECT_EQ(frames.getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("other.png"), nullptr);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_THAT(log.lines()[0], HasSubstr("\"nothing.png\""));
    EXPECT_THAT(log.lines()[1], HasSubstr("\"other.png\""));
}

TEST_F(SpriteFrameCacheTest, RemovingAnAtlasRemovesOnlyTheFramesItStillProvides) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("textures/atlas.plist"));
    eng::Texture* texture = TextureCache::instance().getTextureForKey("textures/atlas.png");
    // The pointer is kept so that a later check can tell this frame from the atlas's own frame of
    // the same name.
    SpriteFrame* mine = SpriteFrame::create(texture, Rect(0, 0, 4, 4));
    frames.addSpriteFrame(mine, "plain.png");  // replaces the atlas's frame
    frames.addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 2, 2)), "extra.png");

    // Four frames exist now: three from the atlas, one of them replaced, plus "extra.png". Removal
    // takes "rotated.png" and "trimmed.png" and leaves two, because a replaced name no longer
    // belongs to the atlas.
    frames.removeSpriteFramesFromFile("textures/atlas.plist");
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("textures/atlas.plist"));
    EXPECT_EQ(frames.getSpriteFrameCount(), 2u);
    EXPECT_EQ(frames.getSpriteFrameByName("plain.png"), mine);
    EXPECT_NE(frames.getSpriteFrameByName("extra.png"), nullptr);

    frames.removeSpriteFrameByName("extra.png");
    EXPECT_EQ(frames.getSpriteFrameCount(), 1u);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("textures/atlas.plist")) << "can be added again";
    EXPECT_NE(frames.getSpriteFrameByName("trimmed.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, UnusableAtlasesAddNothingAndSayWhy) {
    // Each file fails at a different stage: parsing, finding a texture name, loading that texture,
    // or finding a frames dictionary. "absent.plist" is never written, which covers the lookup
    // itself.
    dir.write("notxml.plist", "this is not xml");
    dir.write("notexture.plist", "<plist><dict><key>frames</key><dict/></dict></plist>");
    dir.write("badtexture.plist",
              "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
              "<string>gone.png</string></dict></dict></plist>");
    dir.write("noframes.plist", "<plist><array/></plist>");
    struct Case {
        const char* plist;
        const char* logged;
    };
    const Case cases[] = {
        {"absent.plist", "no atlas file \"absent.plist\""},
        {"notxml.plist", "not a valid property list"},
        {"notexture.plist", "names no texture"},
        {"badtexture.plist", "no texture \"gone.png\""},
        {"noframes.plist", "no frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plist);
        // A new capture for each case, so a message from an earlier file cannot satisfy a later
        // one.
        textest::LogCapture log;
        EXPECT_FALSE(frames.addSpriteFramesWithFile(c.plist));
        // A failed load must not count as loaded.
        EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(c.plist));
        // Contains, not an exact match: further lines from other layers are allowed as long as the
        // reason is among them.
        EXPECT_THAT(log.lines(), testing::Contains(HasSubstr(c.logged)));
    }
    EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
}

TEST(PropertyListTest, ReadsNestedValuesInDocumentOrder) {
    const std::string text =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>name</key><string>a &amp; b</string>"
        "<key>list</key><array><integer>7</integer><real>1.5</real><true/><false/></array>"
        "<key>empty</key><dict/>"
        "</dict></plist>";
    eng::PlistValue root;
    ASSERT_TRUE(eng::parsePropertyList(text.data(), text.size(), "t", root));
    // The keys are not in alphabetical order here, so a parser that kept them in a sorted map
    // would fail.
    EXPECT_EQ(root.keys, (std::vector<std::string>{"name", "list", "empty"}));
    EXPECT_EQ(root.stringFor("name"), "a & b");
    const eng::PlistValue* list = root.find("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->values.size(), 4u);
    EXPECT_EQ(list->values[0].kind, eng::PlistValue::Kind::Integer);
    // Numbers keep their source text, with the kind telling integer from real.
    EXPECT_EQ(list->values[1].text, "1.5");
    EXPECT_TRUE(list->values[2].boolean);
    EXPECT_FALSE(list->values[3].boolean);
    // An empty dictionary is still found as a value; only a key that does not occur gives null.
    EXPECT_TRUE(root.find("empty")->isDict());
    EXPECT_EQ(root.find("absent"), nullptr);
}

TEST(PropertyListTest, MalformedListsAreRejectedWithALogLine) {
    // One hundred nested arrays, all properly closed, so only a limit on nesting depth can make
    // the parser refuse it.
    std::string deep = "<plist>";
    for (int i = 0; i < 100; ++i) deep += "<array>";
    for (int i = 0; i < 100; ++i) deep += "</array>";
    deep += "</plist>";
    // In order: a value without a key, a key without a value, two keys in a row, an unknown
    // element, two root values, no root value, and an unclosed dictionary.
    const std::string cases[] = {
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><key>a</key><key>b</key><string/></dict></plist>",
        "<plist><weird/></plist>",
        "<plist><string>a</string><string>b</string></plist>",
        "<plist></plist>",
        "<plist><dict>",
        deep,
    };
    for (const std::string& text : cases) {
        // Cut to 60 characters because the nested case runs to over 1500.
        SCOPED_TRACE(text.substr(0, 60));
        textest::LogCapture log;
        eng::PlistValue root;
        EXPECT_FALSE(eng::parsePropertyList(text.data(), text.size(), "bad.plist", root));
        EXPECT_THAT(log.lines(), testing::Contains(HasSubstr("\"bad.plist\"")));
    }
}

// The atlas the asset generator makes for the tests, when this build has generated assets.
TEST_F(SpriteFrameCacheTest, GeneratedTestAtlasLoadsThroughTheCache) {
    const std::string generated = MR_GENERATED_ASSETS_DIR;
    if (!std::filesystem::exists(generated + "/test/atlas.plist"))
        GTEST_SKIP() << "no generated test/atlas.plist in " << generated;
    // Replaces the fixture's search paths, so the atlas and its texture can come only from the
    // generated folder.
    files.setSearchPaths({generated});
    // Parsed separately from the cache, to get the list of names the cache is then held to.
    const std::string text = files.getDataFromFile(generated + "/test/atlas.plist");
    eng::PlistValue root;
    ASSERT_TRUE(eng::parsePropertyList(text.data(), text.size(), "test/atlas.plist", root));
    const eng::PlistValue* list = root.find("frames");
    ASSERT_NE(list, nullptr);
    // Without this, an empty list would let the loop over the names pass without checking
    // anything.
    ASSERT_FALSE(list->keys.empty());

    textest::LogCapture log;
    // A global switch, so it is turned off again before the assertion on the stored result; a
    // failing assertion returns at once and would leave it on for later tests.
    eng::setPVRImagesHavePremultipliedAlpha(true);
    bool added = frames.addSpriteFramesWithFile("test/atlas.plist");
    eng::setPVRImagesHavePremultipliedAlpha(false);
    ASSERT_TRUE(added);
    // The message is evaluated only on failure, when there is at least one line, so front() is
    // never called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(frames.getSpriteFrameCount(), list->keys.size());
    eng::Texture* texture = TextureCache::instance().getTextureForKey("test/atlas.pvr.ccz");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    for (const std::string& name : list->keys) {
        SpriteFrame* f = frames.getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->getTexture(), texture) << name;
    }

    // The manifest's solid red frame: its centre texel is opaque red.
    if (SpriteFrame* red = frames.getSpriteFrameByName("red.png")) {
        const Rect& r = red->getRect();
        int x = int(r.midX()), y = int(r.midY());
        // Row times width plus column, times four bytes per pixel; size_t keeps the multiplication
        // out of int.
        const uint8_t* px = &texture->getPixels()[(size_t(y) * texture->getPixelsWide() + x) * 4];
        // Red and green have loose bounds, while alpha must be exact.
        EXPECT_GT(px[0], 200);
        EXPECT_LT(px[1], 80);
        EXPECT_EQ(px[3], 255);
    }
    // The stored-turned frame keeps its as-shown size; the trimmed one is smaller than its source.
    if (SpriteFrame* flag = frames.getSpriteFrameByName("flag.png")) {
        EXPECT_TRUE(flag->isRotated());
        // Turned in the atlas, yet still reported as 48 x 32 and not 32 x 48.
        EXPECT_EQ(flag->getOriginalSize(), Size(48, 32));
    }
    if (SpriteFrame* gem = frames.getSpriteFrameByName("gem.png")) {
        EXPECT_EQ(gem->getOriginalSize(), Size(64, 48));
        EXPECT_LT(gem->getRect().size.width, 64);
    }
}

}  // namespace
