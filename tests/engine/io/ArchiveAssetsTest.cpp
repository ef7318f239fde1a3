// Assets read from a zip archive through the asset source, as an Android build reads its APK.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SaxParser.h"
#include "engine/text/FontFace.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/engine/io/ZipAssetSource.h"

namespace {

using eng::FileUtils;
using iotest::readFile;
using iotest::writeFile;
using testing::HasSubstr;

// Both folders come from macros that the build must define; shippedFile tries the first before the
// second.
const std::string kAuthored = MR_AUTHORED_ASSETS_DIR;
const std::string kGenerated = MR_GENERATED_ASSETS_DIR;
// Shipped assets, one of each kind a start-up reads.
const std::vector<std::string> kShipped = {"TovaEditor/UIEditorDesc.xml", "param.xml", "GameImage/game0.plist",
                                           "GameImage/game0.pvr.ccz", "FontFiles/num.fnt", "FontFiles/num.png"};
const char* kMarker = "only the archive holds this";
const std::string kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An empty read counts as absent, because readFile gives "" for a file it cannot open. The result
// is empty when neither folder has the file, which SetUp turns into a failure naming the asset.
std::string shippedFile(const std::string& name) {
    const std::string authored = readFile(kAuthored + "/" + name);
    return authored.empty() ? readFile(kGenerated + "/" + name) : authored;
}

struct ElementCounter : eng::SaxDelegate {
    void startElement(void*, const char*, const char**) override { ++elements; }
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
    int elements = 0;
};

// Gives -1 when the parse fails, so a failure differs from a document whose elements were counted.
int countElements(const std::string& name) {
    eng::SaxParser parser;
    ElementCounter counter;
    parser.init("UTF-8");
    parser.setDelegate(&counter);
    return parser.parse(name) ? counter.elements : -1;
}

// The parameter goes to writeZip and chooses whether entries are deflated (true) or stored
// (false), so each TEST_P here runs once for either kind of archive.
class ArchiveAssetsTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // FileUtils is one shared instance, so whatever source and search paths an earlier test
        // left must go first.
        files.reset();
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& name : kShipped) {
            entries.emplace_back("assets/" + name, shippedFile(name));
            ASSERT_FALSE(entries.back().second.empty()) << name;
        }
        // apk-only.txt is in the archive alone, while both.txt is also written to the folder below
        // with other contents, so the text read back tells which place answered.
        entries.emplace_back("assets/apk-only.txt", kMarker);
        entries.emplace_back("assets/both.txt", "archive");
        // The font is taken from the machine that runs the tests; where it is not installed, the
        // next assertion stops the set-up and names the path.
        entries.emplace_back("assets/fonts/Outline.ttf", readFile(kSystemFont));
        ASSERT_FALSE(entries.back().second.empty()) << kSystemFont;
        ASSERT_TRUE(iotest::writeZip(apk.file("game.apk"), entries, GetParam()));
        // The second argument is the mount prefix: the entry assets/param.xml is reached as
        // /apk/assets/param.xml.
        source = std::make_shared<iotest::ZipAssetSource>(apk.file("game.apk"), "/apk/");
        ASSERT_TRUE(source->isOpen());
        writeFile(folder.file("both.txt"), "folder");
        writeFile(folder.file("folder-only.txt"), "folder");
        files.setAssetSource(source);
        // The archive comes before the folder, and SearchPathOrderHoldsAcrossArchiveAndFolders
        // depends on that order.
        files.setSearchPaths({"/apk/assets/", folder.path()});
    }
    // Frames, textures and font faces sit in shared caches and would otherwise carry over into the
    // next test. The pool is drained after the caches are emptied, so references still waiting
    // there are let go as well.
    void TearDown() override {
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
        eng::TextureCache::instance().removeAllTextures();
        eng::FontLibrary::instance().clear();
        eng::AutoreleasePool::instance().drain();
        files.reset();
    }

    FileUtils& files = FileUtils::instance();
    iotest::TempDir apk;
    iotest::TempDir folder;
    std::shared_ptr<iotest::ZipAssetSource> source;
};

TEST_P(ArchiveAssetsTest, ShippedAssetsReadTheSameFromTheArchive) {
    std::vector<std::string> opened;
    files.setOpenObserver([&](const std::string& path) { opened.push_back(path); });
    for (const std::string& name : kShipped) {
        SCOPED_TRACE(name);
        std::string bytes, fullPath;
        ASSERT_EQ(files.readFile(name, bytes, &fullPath), FileUtils::ReadResult::kRead);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary assets into the
        // test output.
        EXPECT_TRUE(bytes == shippedFile(name));
        EXPECT_EQ(fullPath, "/apk/assets/" + name);
        EXPECT_EQ(files.fullPathForFilename(name), fullPath);
        // Readers look a name up first and read the full path afterwards.
        EXPECT_TRUE(files.getDataFromFile(fullPath) == bytes);
    }
    // Each asset is opened twice, by readFile and by getDataFromFile, so six names make 12 opens.
    // The fullPathForFilename call between them must not add one: a lookup opens nothing.
    EXPECT_EQ(opened.size(), 2 * kShipped.size());
    EXPECT_EQ(countElements("TovaEditor/UIEditorDesc.xml"), countElements(kAuthored + "/TovaEditor/UIEditorDesc.xml"));
    // Two failed parses would both give -1 and pass the comparison above; this shows that the file
    // parsed and has more than its root element.
    EXPECT_GT(countElements("TovaEditor/UIEditorDesc.xml"), 1);
}

TEST_P(ArchiveAssetsTest, AtlasesLoadFromTheArchive) {
    auto& frames = eng::SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("GameImage/game0.plist"));
    EXPECT_GT(frames.getSpriteFrameCount(), 0u);
    EXPECT_NE(eng::TextureCache::instance().addImage("GameImage/game0.pvr.ccz"), nullptr);
}

TEST_P(ArchiveAssetsTest, OutlineFontsOpenFromTheArchive) {
    // The font library is handed a full path that exists only inside the mounted archive, so a
    // face that opens was read through the asset source.
    const std::string path = files.fullPathForFilename("fonts/Outline.ttf");
    ASSERT_EQ(path, "/apk/assets/fonts/Outline.ttf");
    eng::FontFace* face = eng::FontLibrary::instance().face(path);
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->setSize(24.f));
    EXPECT_GT(face->advance(U'W'), 0.f);
    eng::GlyphBitmap glyph;
    // Drawing a glyph takes outline data from the font, which goes further than reading an
    // advance.
    ASSERT_TRUE(face->rasterize(U'A', glyph));
    EXPECT_GT(glyph.width * glyph.rows, 0);
}

TEST_P(ArchiveAssetsTest, SearchPathOrderHoldsAcrossArchiveAndFolders) {
    EXPECT_EQ(files.getDataFromFile("both.txt"), "archive");
    EXPECT_EQ(files.getDataFromFile("apk-only.txt"), kMarker);
    // The archive has no such name, so the lookup moves on to the second search path.
    EXPECT_EQ(files.fullPathForFilename("folder-only.txt"), folder.file("folder-only.txt"));
    EXPECT_EQ(files.getDataFromFile("folder-only.txt"), "folder");
    // The archive's folders are not files; names outside the mount are the file system's.
    EXPECT_FALSE(files.isFileExist("GameImage"));
    EXPECT_EQ(files.fullPathForFilename("/apk/assets/GameImage"), "");
    EXPECT_EQ(files.fullPathForFilename(folder.file("both.txt")), folder.file("both.txt"));

    // readFile reports a missing file through its result and logs nothing; getDataFromFile logs.
    // ElementsAre with one matcher therefore demands exactly one line for the two calls.
    iotest::LogCapture log;
    std::string bytes;
    EXPECT_EQ(files.readFile("missing.png", bytes), FileUtils::ReadResult::kMissing);
    EXPECT_EQ(files.getDataFromFile("missing.png"), "");
    EXPECT_THAT(log.lines(), testing::ElementsAre(HasSubstr("cannot open \"missing.png\"")));
}

INSTANTIATE_TEST_SUITE_P(StoredAndDeflated, ArchiveAssetsTest, testing::Bool());

TEST(ArchiveAssetSource, ADamagedEntryIsUnreadableNotEmpty) {
    iotest::TempDir apk;
    const std::string path = apk.file("damaged.apk");
    // With false the entry is stored as it is, so the marker's text can be found in the archive's
    // raw bytes.
    ASSERT_TRUE(iotest::writeZip(path, {{"assets/a.txt", kMarker}}, false));
    // Stored data: change one byte of it, so the entry's checksum no longer matches.
    std::string bytes = readFile(path);
    const size_t at = bytes.find(kMarker);
    ASSERT_NE(at, std::string::npos);
    // The marker starts with 'o', so this is a real change, and the length stays the same, which
    // leaves the archive's offsets and sizes valid.
    bytes[at] = 'X';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    FileUtils& files = FileUtils::instance();
    files.reset();
    files.setAssetSource(std::make_shared<iotest::ZipAssetSource>(path, "/apk/"));
    files.setSearchPaths({"/apk/assets/"});
    std::string data;
    // The entry is found but its bytes are refused, which callers can tell apart from kMissing and
    // from an empty file read with kRead.
    EXPECT_EQ(files.readFile("a.txt", data), FileUtils::ReadResult::kUnreadable);
    EXPECT_EQ(data, "");
    iotest::LogCapture log;
    EXPECT_EQ(files.getDataFromFile("a.txt"), "");
    EXPECT_EQ(log.lines().size(), 1u);
    // There is no fixture here to tidy up, so the test itself takes its source and search path out
    // of the shared instance.
    files.reset();
}

}  // namespace
