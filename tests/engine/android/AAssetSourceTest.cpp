// The APK's assets through the NDK's asset manager, here its stand-in over folders and a zip: the
// shipped layouts, parameters, an atlas, the bitmap font and a TTF read as the files hold them,
// whatever the reads deliver at a time; missing, short and empty assets as the engine reports
// them elsewhere.
#include "engine/android/AAssetSource.h"

#include <android/asset_manager.h>
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/io/FileUtils.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontRegistry.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "testing/ndk/NdkAssetDouble.h"
#include "testing/Harness.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string here, not an error, so callers that compare
// against the result check that it is not empty.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The shipped files the game reads first, from both asset folders.
struct Shipped {
    const char* root;
    const char* name;
};
// The names are relative to their root. The same string serves as the path on disk, the entry name
// in the zips and the name given to readFile, so it must be spelled alike in all three.
const Shipped kShipped[] = {
    {MR_AUTHORED_ASSETS_DIR, "param.xml"},
    {MR_AUTHORED_ASSETS_DIR, "TovaEditor/MainUI.xml"},
    {MR_AUTHORED_ASSETS_DIR, "Language/language.xml"},
    {MR_GENERATED_ASSETS_DIR, "GameImage/game0.plist"},
    {MR_GENERATED_ASSETS_DIR, "GameImage/game0.pvr.ccz"},
    {MR_GENERATED_ASSETS_DIR, "FontFiles/num.fnt"},
};

// A zip of `entries` (name, bytes), stored or deflated.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries, bool deflate) {
    // The ASSERT macros return from the function they stand in, so this helper returns void and
    // reports a failed step through gtest.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        // Method 0 stores the bytes as they are, Z_DEFLATED compresses them. The two kinds matter
        // because a compressed entry has no plain bytes in the file to point at.
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, deflate ? Z_DEFLATED : 0,
                                      deflate ? Z_BEST_COMPRESSION : 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.data(), unsigned(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

class AAssetSourceTest : public ::testing::Test {
protected:
    // Makes a new asset manager over the roots and puts it behind FileUtils. The test keeps the
    // same source in source_ for asking it directly, without the search through paths.
    void install(const std::vector<std::string>& roots, const ndkdouble::Options& options = {}) {
        auto source = std::make_shared<eng::AAssetSource>(ndkdouble::makeAssetManager(roots, options));
        source_ = source;
        eng::FileUtils::instance().setAssetSource(source);
        // The mount point is the sole search path, so a relative name can only be found through
        // the asset source and not in a folder on disk.
        eng::FileUtils::instance().setSearchPaths({eng::AAssetSource::kMount});
    }
    std::string temp(const std::string& name) { return (fs::path(harness.writablePath()) / name).string(); }

    mrtest::Harness harness;
    std::shared_ptr<eng::AAssetSource> source_;
};

TEST_F(AAssetSourceTest, ShippedFilesReadWholeFromFoldersAndZipsWhateverTheReadsDeliver) {
    std::vector<std::pair<std::string, std::string>> entries;
    // The expected bytes come straight from disk with an ifstream, so they do not depend on the
    // code under test.
    for (const Shipped& s : kShipped) entries.emplace_back(s.name, fileBytes(fs::path(s.root) / s.name));
    for (bool deflate : {false, true}) writeZip(temp(deflate ? "deflated.apk" : "stored.zip"), entries, deflate);

    struct Case {
        const char* what;
        std::vector<std::string> roots;
        ndkdouble::Options options;
    };
    // With no buffer to borrow and at most 7 bytes per read, the source has to gather a file from
    // many reads: 20 bytes would arrive as 7, 7 and 6. A source that stopped after the first read
    // would fail here.
    ndkdouble::Options partial;
    partial.readChunk = 7;
    partial.buffers = false;
    const Case cases[] = {
        {"folders, buffers", {MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR}, {}},
        {"folders, 7-byte reads, no buffer", {MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR}, partial},
        {"stored zip", {temp("stored.zip")}, {}},
        {"deflated zip (no buffer)", {temp("deflated.apk")}, {}},
        {"deflated zip, 7-byte reads", {temp("deflated.apk")}, partial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the source of the case before, so the same names are read again
        // through another layout.
        install(c.roots, c.options);
        for (const Shipped& s : kShipped) {
            SCOPED_TRACE(s.name);
            const std::string expected = fileBytes(fs::path(s.root) / s.name);
            // Without this, a shipped file missing on disk would be compared as an empty string.
            ASSERT_FALSE(expected.empty());
            std::string bytes, full;
            ASSERT_EQ(eng::FileUtils::instance().readFile(s.name, bytes, &full), eng::FileUtils::ReadResult::kRead);
            // The full path is the mount point followed directly by the name, so the mount point
            // has to end in a separator.
            EXPECT_EQ(full, std::string(eng::AAssetSource::kMount) + s.name);
            // Comparing inside EXPECT_TRUE keeps whole binary files out of the failure message;
            // the two sizes are printed instead.
            EXPECT_TRUE(bytes == expected) << bytes.size() << " bytes, expected " << expected.size();
        }
        EXPECT_EQ(ndkdouble::openAssetCount(), 0) << "every asset opened is closed";
    }
}

TEST_F(AAssetSourceTest, AtlasesAndFontsLoadThroughIt) {
    const fs::path root = temp("apk");
    fs::create_directories(root / "FontFiles");
    // The system font is copied under an asset name so that the test has a real TTF to find
    // through the mount point.
    fs::copy_file(eng::FontRegistry::kFallbackSystemFont, root / "FontFiles/face.ttf");
    ndkdouble::Options partial;
    // Larger pieces than the 7 bytes above, but still without a buffer, so atlas and font also
    // have to be put together from separate reads.
    partial.readChunk = 4096;
    partial.buffers = false;
    install({root.string(), MR_GENERATED_ASSETS_DIR}, partial);

    // Adding the frames also loads the atlas texture, which the next line finds in the cache under
    // its own file name.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("GameImage/game0.plist");
    EXPECT_NE(eng::TextureCache::instance().getTextureForKey("GameImage/game0.pvr.ccz"), nullptr);

    const std::string ttf = eng::FontRegistry::instance().resolveFontFile("FontFiles/face.ttf");
    EXPECT_EQ(ttf, std::string(eng::AAssetSource::kMount) + "FontFiles/face.ttf");
    eng::FontFace* face = eng::FontLibrary::instance().face(ttf);
    ASSERT_NE(face, nullptr) << "FreeType reads the font from the asset's bytes";
    // The faces are let go before the count, so an asset still held open for a font would show up
    // in it.
    eng::FontLibrary::instance().clear();
    EXPECT_EQ(ndkdouble::openAssetCount(), 0);
}

TEST_F(AAssetSourceTest, MissingShortAndEmptyAssetsAreReportedAsTheEngineDoes) {
    const fs::path root = temp("apk");
    fs::create_directories(root / "GameImage");
    std::ofstream(root / "empty.png").close();
    // The file on disk is a complete PNG; the shortReads entry makes its reads end after 100
    // bytes, as if the asset broke off.
    std::ofstream(root / "GameImage/cut.png", std::ios::binary) << fileBytes(fs::path(MR_GENERATED_ASSETS_DIR) / "FontFiles/num.png");
    ndkdouble::Options options;
    options.shortReads["GameImage/cut.png"] = 100;
    install({root.string()}, options);
    eng::FileUtils& files = eng::FileUtils::instance();

    std::string bytes;
    EXPECT_EQ(files.readFile("nothing.xml", bytes), eng::FileUtils::ReadResult::kMissing);
    EXPECT_FALSE(source_->isFile("/android_asset/nothing.xml"));
    // The file empty.png does exist under the root, so only the wrong prefix can make this false.
    EXPECT_FALSE(source_->isFile("/elsewhere/empty.png")) << "only paths under the mount point";
    // Three outcomes are kept apart: a name that is not there is missing, one that ends early is
    // unreadable and hands out none of its bytes, and an empty file is a successful read of zero
    // bytes.
    EXPECT_EQ(files.readFile("GameImage/cut.png", bytes), eng::FileUtils::ReadResult::kUnreadable);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(files.readFile("empty.png", bytes), eng::FileUtils::ReadResult::kRead);
    EXPECT_TRUE(bytes.empty());

    // What the engine makes of them: no texture, and the texture cache's line naming the file once.
    harness.clearLog();
    for (const char* name : {"nothing.png", "GameImage/cut.png", "empty.png"}) {
        // Each name is asked for twice so that the count below can show that the second failure
        // adds no further line.
        EXPECT_EQ(eng::TextureCache::instance().addImage(name), nullptr) << name;
        EXPECT_EQ(eng::TextureCache::instance().addImage(name), nullptr) << name;
    }
    const std::vector<std::string> lines = harness.logLines();
    for (const char* name : {"nothing.png", "GameImage/cut.png", "empty.png"}) {
        // Counts only lines that begin with the cache's own prefix; other parts of the engine may
        // mention the same file.
        int mentions = 0;
        for (const std::string& line : lines)
            mentions += line.rfind("TextureCache:", 0) == 0 && line.find(name) != std::string::npos;
        EXPECT_EQ(mentions, 1) << name << ":\n" << ::testing::PrintToString(lines);
    }
    EXPECT_EQ(ndkdouble::openAssetCount(), 0);
}

// The tests above rest on the double, so it is checked by itself here, through the plain NDK calls
// and without the engine.
TEST(NdkAssetDouble, KeepsTheDocumentedOpenModesAndLengths) {
    const fs::path root = fs::temp_directory_path() / "ndk-double-modes";
    fs::create_directories(root);
    std::ofstream(root / "ten.bin", std::ios::binary) << "0123456789";
    ndkdouble::Options options;
    options.readChunk = 4;
    AAssetManager* manager = ndkdouble::makeAssetManager({root.string()}, options);
    // The mode is only a hint about how the asset will be read, so the four modes must give the
    // same lengths and bytes.
    for (int mode : {AASSET_MODE_UNKNOWN, AASSET_MODE_RANDOM, AASSET_MODE_STREAMING, AASSET_MODE_BUFFER}) {
        AAsset* asset = AAssetManager_open(manager, "ten.bin", mode);
        ASSERT_NE(asset, nullptr) << mode;
        EXPECT_EQ(AAsset_getLength(asset), 10);
        char buffer[16];
        // Ten bytes with pieces of four: the first read gives 4 although 16 were asked for, 6
        // remain, and the total length stays 10.
        EXPECT_EQ(AAsset_read(asset, buffer, sizeof buffer), 4) << "a read may deliver less than asked";
        EXPECT_EQ(AAsset_getRemainingLength(asset), 6);
        AAsset_close(asset);
    }
    // The value 7 is none of the four modes, so the open fails although the file exists.
    EXPECT_EQ(AAssetManager_open(manager, "ten.bin", 7), nullptr) << "no such mode";
    EXPECT_EQ(AAssetManager_open(manager, "none.bin", AASSET_MODE_BUFFER), nullptr);
    fs::remove_all(root);
}

}  // namespace
