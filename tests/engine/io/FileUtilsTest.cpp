/*
 * Checks how FileUtils finds, reads and writes files, using temporary folders on the real file
 * system. The lookup tests write files into two search folders and ask for them by name; the write
 * tests go through a temporary file that is renamed over the target. FileUtils is a single shared
 * instance, so the fixture resets it before and after each test, which also drops hooks and
 * observers that refer to a test's local variables.
 */
#include "engine/io/FileUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/io/IoTestSupport.h"

namespace {

using eng::FileUtils;
using iotest::readFile;
using iotest::writeFile;
using testing::ElementsAre;
using testing::HasSubstr;

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        files.reset();
        // authored is searched before generated; tests that put one name in both folders depend on
        // it.
        files.setSearchPaths({authored.path(), generated.path()});
    }
    void TearDown() override { files.reset(); }

    FileUtils& files = FileUtils::instance();
    iotest::TempDir authored;
    iotest::TempDir generated;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndStoredWithTrailingSlash) {
    writeFile(authored.file("both.xml"), "authored");
    writeFile(generated.file("both.xml"), "generated");
    writeFile(generated.file("GameImage/only.plist"), "gen");
    // A folder with the requested name must not satisfy the lookup, which is checked below with
    // "adir".
    std::filesystem::create_directories(authored.file("adir"));

    // The fixture passes both paths without a slash, so the slash seen here was added when they
    // were stored.
    EXPECT_THAT(files.getSearchPaths(), ElementsAre(authored.path() + "/", generated.path() + "/"));
    EXPECT_EQ(files.fullPathForFilename("both.xml"), authored.file("both.xml"));
    EXPECT_EQ(files.fullPathForFilename("GameImage/only.plist"), generated.file("GameImage/only.plist"));
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    EXPECT_EQ(files.fullPathForFilename("adir"), "") << "a folder is not a file";
    EXPECT_TRUE(files.isFileExist("both.xml"));
    EXPECT_FALSE(files.isFileExist("missing.png"));

    files.addSearchPath(authored.path() + "/adir/");
    // The file is created after its folder joined the search paths, so the lookup has to consult
    // the disk when it is called.
    writeFile(authored.file("adir/late.txt"), "x");
    EXPECT_EQ(files.fullPathForFilename("late.txt"), authored.file("adir/late.txt"));
}

// The folder used here is not among the search paths, so a hit can only come from the absolute
// name itself.
TEST_F(FileUtilsTest, AbsoluteNamesPassThroughOnlyWhenTheFileExists) {
    iotest::TempDir elsewhere;
    writeFile(elsewhere.file("abs.txt"), "x");
    EXPECT_EQ(files.fullPathForFilename(elsewhere.file("abs.txt")), elsewhere.file("abs.txt"));
    EXPECT_EQ(files.fullPathForFilename(elsewhere.file("nope.txt")), "");
}

TEST_F(FileUtilsTest, GetDataReadsWholeBinaryFilesAndLogsOnceWhenMissing) {
    // The explicit length keeps the NUL, which would otherwise end the string after 'a'. With the
    // line break, the 0xFF byte and the long tail, the file has 100005 bytes, and stopping at a
    // NUL or a short read would show.
    std::string bytes("a\0b\n\xff", 5);
    bytes += std::string(100000, 'z');
    writeFile(generated.file("blob.bin"), bytes);
    EXPECT_EQ(files.getDataFromFile("blob.bin"), bytes);

    iotest::LogCapture log;
    EXPECT_EQ(files.getDataFromFile("nothing.bin"), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("nothing.bin"));
}

TEST_F(FileUtilsTest, ReadFileFindsWhatTheLookupFindsAndReadsItWhole) {
    writeFile(generated.file("both.xml"), "generated");
    std::filesystem::create_directories(authored.file("both.xml"));  // a folder is passed over
    writeFile(authored.file("empty.txt"), "");
    std::string big(300000, 'q');
    // A NUL early in the large file shows up code that takes the contents for a C string.
    big[123] = '\0';
    writeFile(generated.file("big.bin"), big);

    // One call of readFile: the name asked for, and the result, bytes and full path it must give
    // back.
    struct Case {
        std::string name;
        FileUtils::ReadResult result;
        std::string bytes;
        std::string path;
    };
    // An empty file is a successful read of no bytes, unlike a missing one, which gives no path
    // either. The folder both.xml is missing when named by its absolute path, yet the plain name
    // goes past it to the file in generated.
    const Case cases[] = {
        {"both.xml", FileUtils::ReadResult::kRead, "generated", generated.file("both.xml")},
        {"empty.txt", FileUtils::ReadResult::kRead, "", authored.file("empty.txt")},
        {"big.bin", FileUtils::ReadResult::kRead, big, generated.file("big.bin")},
        {generated.file("both.xml"), FileUtils::ReadResult::kRead, "generated", generated.file("both.xml")},
        {"missing.xml", FileUtils::ReadResult::kMissing, "", ""},
        {authored.file("both.xml"), FileUtils::ReadResult::kMissing, "", ""},
        {"", FileUtils::ReadResult::kMissing, "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start with old contents, so the failing cases show that readFile clears
        // them too.
        std::string bytes = "stale";
        std::string path = "stale";
        EXPECT_EQ(files.readFile(c.name, bytes, &path), c.result) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
        EXPECT_EQ(path, files.fullPathForFilename(c.name)) << "same file as the lookup: " << c.name;
    }
    iotest::LogCapture log;
    std::string bytes;
    files.readFile("missing.xml", bytes);
    EXPECT_TRUE(log.lines().empty()) << "readFile leaves the logging to its caller";
}

TEST_F(FileUtilsTest, TheOpenObserverHearsEachFileOpenedWhereverItWasFound) {
    writeFile(authored.file("a.xml"), "a");
    writeFile(generated.file("b.plist"), "b");
    std::vector<std::string> opened;
    files.setOpenObserver([&opened](const std::string& path) { opened.push_back(path); });
    std::string bytes;
    files.readFile("b.plist", bytes);
    files.getDataFromFile("a.xml");
    files.getDataFromFile("missing.xml");
    FileUtils::InputFile input;
    files.openFile(generated.file("b.plist"), input);
    // Four calls name a file, but missing.xml is never opened and so is not heard. The direct
    // openFile call reports like the others.
    EXPECT_THAT(opened, ElementsAre(generated.file("b.plist"), authored.file("a.xml"), generated.file("b.plist")));

    files.reset();
    // reset has also dropped the search paths, so one is set again; the read then finds a.xml
    // while the count stays at 3.
    files.setSearchPaths({authored.path()});
    files.getDataFromFile("a.xml");
    EXPECT_EQ(opened.size(), 3u) << "reset drops the observer";
}

TEST_F(FileUtilsTest, WritableFolderIsCreatedAndEndsInSlash) {
    iotest::TempDir root;
    // None of a, b and c exists yet, so the whole chain of folders has to be created.
    ASSERT_TRUE(files.setWritablePath(root.file("a/b/c")));
    EXPECT_EQ(files.getWritablePath(), root.file("a/b/c/"));
    EXPECT_TRUE(std::filesystem::is_directory(root.file("a/b/c")));

    // An ordinary file stands where a parent folder would be needed, so the folder cannot be
    // created.
    writeFile(root.file("plainfile"), "x");
    iotest::LogCapture log;
    EXPECT_FALSE(files.setWritablePath(root.file("plainfile/sub")));
    EXPECT_EQ(files.getWritablePath(), root.file("a/b/c/")) << "a failed change keeps the folder";
    EXPECT_EQ(log.lines().size(), 1u);

    files.reset();
    // Without a folder set, the writable path is the process's current directory.
    EXPECT_EQ(files.getWritablePath(), std::filesystem::current_path().string() + "/");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesContentsAndLeavesNoTemporaryFile) {
    iotest::TempDir dir;
    ASSERT_TRUE(files.setWritablePath(dir.path()));
    writeFile(dir.file("state.dat"), "old");

    // A relative name is resolved against the writable folder. The length of 8 counts the NUL
    // inside the data, which has to reach the file.
    ASSERT_TRUE(files.writeFileAtomically("state.dat", std::string("new\0data", 8)));
    EXPECT_EQ(readFile(dir.file("state.dat")), std::string("new\0data", 8));
    EXPECT_FALSE(std::filesystem::exists(dir.file("state.dat.tmp")));

    // An absolute name is used as it is, and empty contents still create a file.
    ASSERT_TRUE(files.writeFileAtomically(dir.file("abs.dat"), ""));
    EXPECT_TRUE(std::filesystem::exists(dir.file("abs.dat")));
}

// The hook runs when the temporary file is written but not yet renamed. Returning false abandons
// the write at that point, as a crash there would, so the target must still hold its old contents.
TEST_F(FileUtilsTest, AStopBeforeTheRenameKeepsTheOldContents) {
    iotest::TempDir dir;
    writeFile(dir.file("state.dat"), "old");
    std::vector<std::string> seen;
    files.setBeforeRenameHookForTests([&](const std::string& temp, const std::string& target) {
        // Reading the temporary file inside the hook shows that its contents are on the file
        // system before the rename.
        seen.push_back(readFile(temp));
        seen.push_back(target);
        return false;
    });

    EXPECT_FALSE(files.writeFileAtomically(dir.file("state.dat"), "new"));
    EXPECT_THAT(seen, ElementsAre("new", dir.file("state.dat"))) << "the temporary file was complete";
    EXPECT_EQ(readFile(dir.file("state.dat")), "old");

    // The stale temporary file from the "crash" does not block the next write.
    files.setBeforeRenameHookForTests(nullptr);
    // The leftover is longer than "newer", so a write that did not truncate it would leave its
    // tail in the target.
    writeFile(dir.file("state.dat.tmp"), "stale and longer than the new contents");
    ASSERT_TRUE(files.writeFileAtomically(dir.file("state.dat"), "newer"));
    EXPECT_EQ(readFile(dir.file("state.dat")), "newer");
}

TEST_F(FileUtilsTest, AtomicWriteIntoAMissingFolderFailsWithALogLine) {
    iotest::TempDir dir;
    iotest::LogCapture log;
    // Missing parent folders are not created for a write, unlike for setWritablePath. The message
    // names the temporary file, since that is the one that could not be opened.
    EXPECT_FALSE(files.writeFileAtomically(dir.file("no/such/folder/x.dat"), "x"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("x.dat.tmp"));

    std::string error;
    EXPECT_FALSE(files.writeFileAtomically(dir.file("no/such/folder/x.dat"), "x", &error));
    // The count is still the one line from the first call, since the capture spans both.
    EXPECT_EQ(log.lines().size(), 1u) << "with an error string the reason is not logged";
    EXPECT_THAT(error, HasSubstr("x.dat.tmp"));
}

}  // namespace
