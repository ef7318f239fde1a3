#include "engine/io/UserDefaults.h"

#include <climits>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaultsFormat.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

using eng::FileUtils;
using eng::UserDefaults;
using iotest::readFile;
using iotest::writeFile;
using testing::HasSubstr;

class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().reset();
        ASSERT_TRUE(FileUtils::instance().setWritablePath(dir.path()));
        store.reload();
    }
    void TearDown() override {
        FileUtils::instance().reset();
        store.setWriteObserver(nullptr);
        store.reload();
    }

    std::string storePath() const { return dir.file(UserDefaults::kFileName); }

    iotest::TempDir dir;
    UserDefaults& store = UserDefaults::instance();
};

TEST_F(UserDefaultsTest, FlushedValuesOfEveryTypeSurviveAReload) {
    const std::string awkward = std::string("line1\nline2\r\n\0tail", 18) + " 中文 \xff\xfe end\n";
    store.setBoolForKey("s_bool", true);
    store.setBoolForKey("s_boolFalse", false);
    store.setIntegerForKey("s_min", INT_MIN);
    store.setIntegerForKey("s_max", INT_MAX);
    store.setFloatForKey("s_float", 0.1f);
    store.setFloatForKey("s_tiny", std::numeric_limits<float>::denorm_min());
    store.setStringForKey("s_text", awkward);
    store.setStringForKey("s_empty", "");
    store.setStringForKey("end", "end\n");
    store.setStringForKey(std::string("key\nwith\0bytes", 14), "v");
    ASSERT_TRUE(store.flush());

    store.reload();
    EXPECT_TRUE(store.getBoolForKey("s_bool", false));
    EXPECT_FALSE(store.getBoolForKey("s_boolFalse", true));
    EXPECT_EQ(store.getIntegerForKey("s_min"), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("s_max"), INT_MAX);
    EXPECT_EQ(store.getFloatForKey("s_float"), 0.1f);
    EXPECT_EQ(store.getFloatForKey("s_tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getStringForKey("s_text"), awkward);
    EXPECT_EQ(store.getStringForKey("s_empty", "default"), "");
    EXPECT_EQ(store.getStringForKey("end"), "end\n");
    EXPECT_EQ(store.getStringForKey(std::string("key\nwith\0bytes", 14)), "v");
}

TEST_F(UserDefaultsTest, AbsentOrMistypedValuesReadAsTheDefault) {
    store.setStringForKey("word", "abc");
    store.setStringForKey("partly", "12abc");
    store.setStringForKey("huge", "99999999999");
    EXPECT_EQ(store.getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("word", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("partly", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("huge", 7), 7);
    EXPECT_EQ(store.getFloatForKey("word", 2.5f), 2.5f);
    EXPECT_TRUE(store.getBoolForKey("word", true));
    EXPECT_EQ(store.getStringForKey("absent", "dflt"), "dflt");
    store.setIntegerForKey("n", 42);
    EXPECT_EQ(store.getStringForKey("n"), "42");
    EXPECT_EQ(store.getFloatForKey("n"), 42.0f);
}

TEST_F(UserDefaultsTest, DeletedValuesStayDeletedAfterReload) {
    store.setIntegerForKey("gone", 1);
    store.setIntegerForKey("kept", 2);
    ASSERT_TRUE(store.flush());
    store.deleteValueForKey("gone");
    EXPECT_TRUE(store.isDirty());
    ASSERT_TRUE(store.flushIfDirty());
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("gone", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("kept", -1), 2);
}

TEST_F(UserDefaultsTest, EveryChangeReachesTheDiskAtTheEndOfItsFrameAndOnlyThen) {
    int writes = 0;
    FileUtils::instance().setBeforeRenameHookForTests([&](const std::string&, const std::string&) {
        ++writes;
        return true;
    });

    store.setIntegerForKey("s_goldKey", 10);
    EXPECT_FALSE(std::filesystem::exists(storePath())) << "setters do not write";
    EXPECT_TRUE(store.flushIfDirty());  // end of frame 1
    EXPECT_EQ(writes, 1);
    EXPECT_THAT(readFile(storePath()), HasSubstr("s_goldKey10"));

    EXPECT_TRUE(store.flushIfDirty());  // frame 2: nothing changed
    store.setIntegerForKey("s_goldKey", 10);
    EXPECT_TRUE(store.flushIfDirty());  // frame 3: same value again
    EXPECT_EQ(writes, 1) << "unchanged frames must not rewrite the file";

    store.setIntegerForKey("s_goldKey", 11);
    store.setBoolForKey("s_flag", true);
    EXPECT_TRUE(store.flushIfDirty());  // frame 4: two changes, one write
    EXPECT_EQ(writes, 2);
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("s_goldKey"), 11);
    EXPECT_TRUE(store.getBoolForKey("s_flag"));
}

TEST_F(UserDefaultsTest, ACrashBeforeTheRenameLeavesTheOldContents) {
    store.setStringForKey("k", "old");
    ASSERT_TRUE(store.flush());

    store.setStringForKey("k", "new");
    FileUtils::instance().setBeforeRenameHookForTests([](const std::string&, const std::string&) { return false; });
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.isDirty());
    EXPECT_TRUE(std::filesystem::exists(storePath() + ".tmp")) << "the crash left its temporary file";

    store.reload();  // the "restart"
    EXPECT_EQ(store.getStringForKey("k"), "old");

    FileUtils::instance().setBeforeRenameHookForTests(nullptr);
    store.setStringForKey("k", "newer");
    ASSERT_TRUE(store.flush());
    store.reload();
    EXPECT_EQ(store.getStringForKey("k"), "newer");
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string good = eng::userdefaults::serialize({{"a", "1"}, {"b", "2"}});
    const std::vector<std::string> badFiles = {
        "",                                   // emptied by a lost write
        "<?xml version=\"1.0\"?><root/>",     // another format
        good.substr(0, good.size() - 4),      // cut before the end line
        good.substr(0, good.size() / 2),      // cut inside an entry
        "eng-userdefaults 1\n1 99999999999999999999\nab\nend\n",  // absurd length
        "eng-userdefaults 1\n1 1\nab\n1 1\nac\nend\n",             // duplicate key
        good + "junk",
    };
    int n = 0;
    for (const auto& bad : badFiles) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        ++n;
        writeFile(storePath(), bad);
        iotest::LogCapture log;
        store.reload();
        EXPECT_EQ(store.getStringForKey("a", "none"), "none");
        const std::string aside = storePath() + ".corrupt-" + std::to_string(n);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr(aside));
        EXPECT_EQ(readFile(aside), bad);
        EXPECT_FALSE(std::filesystem::exists(storePath()));

        store.setStringForKey("a", "fresh");
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(readFile(aside), bad) << "the kept file is never overwritten";
    }
    store.reload();
    EXPECT_EQ(store.getStringForKey("a"), "fresh");
}

TEST_F(UserDefaultsTest, AFailedWriteIsLoggedOnceAndRetriedUntilItSucceeds) {
    store.setIntegerForKey("k", 1);
    std::filesystem::remove_all(dir.path());
    iotest::LogCapture log;
    EXPECT_FALSE(store.flushIfDirty());
    EXPECT_FALSE(store.flushIfDirty());
    EXPECT_FALSE(store.flushIfDirty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(store.isDirty());

    std::filesystem::create_directories(dir.path());
    EXPECT_TRUE(store.flushIfDirty());
    EXPECT_FALSE(store.isDirty());
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("k"), 1);
}

TEST_F(UserDefaultsTest, TheFileIsReadBeforeTheFirstChangeIsWritten) {
    writeFile(storePath(), eng::userdefaults::serialize({{"s_best", "99"}}));
    store.reload();
    store.setIntegerForKey("other", 1);
    ASSERT_TRUE(store.flush());
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("s_best"), 99);
    EXPECT_EQ(store.getIntegerForKey("other"), 1);
}

// Records what the store announces, and what the file held when each write was announced.
class RecordingObserver : public UserDefaults::WriteObserver {
public:
    explicit RecordingObserver(std::string path) : path_(std::move(path)) {}
    void willWrite(const std::string& key, const std::string* text) override {
        events.push_back(key + (text ? "=" + *text : " erased"));
        fileBefore = readFile(path_);
    }
    void didWrite(bool ok) override { events.push_back(ok ? "written" : "failed"); }

    std::vector<std::string> events;
    std::string fileBefore;

private:
    std::string path_;
};

TEST_F(UserDefaultsTest, TheWriteObserverHearsEveryChangedKeyBeforeTheFileChanges) {
    using testing::ElementsAre;
    store.setStringForKey("unwatched", "1");  // before the observer: not reported
    RecordingObserver seen(storePath());
    store.setWriteObserver(&seen);

    store.setStringForKey("a", "1");
    store.setStringForKey("b", "2");
    store.setStringForKey("b", "3");  // only the text that goes to the file
    ASSERT_TRUE(store.flushIfDirty());
    EXPECT_THAT(seen.events, ElementsAre("a=1", "b=3", "written"));
    EXPECT_EQ(seen.fileBefore, "") << "announced before the file was written";

    seen.events.clear();
    EXPECT_TRUE(store.flushIfDirty());
    EXPECT_TRUE(seen.events.empty()) << "an idle frame writes nothing and reports nothing";

    store.setStringForKey("a", "1");  // unchanged
    store.deleteValueForKey("b");
    store.deleteValueForKey("never");
    const std::string written = readFile(storePath());
    FileUtils::instance().setBeforeRenameHookForTests([](const std::string&, const std::string&) { return false; });
    EXPECT_FALSE(store.flush());
    FileUtils::instance().setBeforeRenameHookForTests(nullptr);
    EXPECT_EQ(seen.fileBefore, written);
    store.setStringForKey("c", "4");
    ASSERT_TRUE(store.flush());
    EXPECT_THAT(seen.events, ElementsAre("b erased", "failed", "b erased", "c=4", "written"))
        << "a failed write's keys are reported again with the retry";

    store.setWriteObserver(nullptr);
    store.setStringForKey("a", "5");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(seen.events.size(), 5u);
}

}  // namespace
