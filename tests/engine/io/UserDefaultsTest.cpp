/*
 * Exercises a key-value store that lives in memory and is saved to one file by a separate writer
 * thread, with the shared store pointed at a temporary folder for each test. Setters change
 * memory, endOfFrame hands the changes over as a numbered snapshot, flush waits for the write and
 * reports its result, and reload waits for the writer and then reads the file again. A test that
 * flushes or reloads first can check the file without racing the writer. Faults come from a rename
 * hook, a simulated storage and files placed by hand under the store's name.
 */
#include "engine/io/UserDefaults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaultsFormat.h"
#include "tests/engine/io/IoTestSupport.h"
#include "testing/FaultyStorage.h"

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
        // The store is one instance shared by the tests, so it must reload after the folder
        // changes; otherwise it would keep the values of the test before.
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
    // The explicit length of 18 keeps the zero byte and the "tail" behind it; built from the bare
    // literal, the string would stop after 13 characters. The bytes \xff\xfe are not valid UTF-8,
    // so the store must treat text as plain bytes.
    const std::string awkward = std::string("line1\nline2\r\n\0tail", 18) + " 中文 \xff\xfe end\n";
    store.setBoolForKey("s_bool", true);
    store.setBoolForKey("s_boolFalse", false);
    store.setIntegerForKey("s_min", INT_MIN);
    store.setIntegerForKey("s_max", INT_MAX);
    store.setFloatForKey("s_float", 0.1f);
    // The smallest positive float is lost if the stored text has too few digits or is rounded to
    // zero, so the exact comparison below checks the conversion both ways.
    store.setFloatForKey("s_tiny", std::numeric_limits<float>::denorm_min());
    store.setStringForKey("s_text", awkward);
    store.setStringForKey("s_empty", "");
    // This value looks like the file's closing line. It survives only if the reader goes by the
    // stored lengths instead of searching for line ends or "end".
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
    // An empty string is a stored value, not an absent one, so the default must not appear.
    EXPECT_EQ(store.getStringForKey("s_empty", "default"), "");
    EXPECT_EQ(store.getStringForKey("end"), "end\n");
    EXPECT_EQ(store.getStringForKey(std::string("key\nwith\0bytes", 14)), "v");
}

TEST_F(UserDefaultsTest, AbsentOrMistypedValuesReadAsTheDefault) {
    store.setStringForKey("word", "abc");
    store.setStringForKey("partly", "12abc");
    // 99999999999 is above INT_MAX, 2147483647. It must read as the default, not as a wrapped or
    // clamped number, just as "12abc" must not read as 12.
    store.setStringForKey("huge", "99999999999");
    EXPECT_EQ(store.getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("word", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("partly", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("huge", 7), 7);
    EXPECT_EQ(store.getFloatForKey("word", 2.5f), 2.5f);
    EXPECT_TRUE(store.getBoolForKey("word", true));
    EXPECT_EQ(store.getStringForKey("absent", "dflt"), "dflt");
    store.setIntegerForKey("n", 42);
    // Values are kept as text, so a number set as an integer can be read as the string "42" or the
    // float 42.
    EXPECT_EQ(store.getStringForKey("n"), "42");
    EXPECT_EQ(store.getFloatForKey("n"), 42.0f);
}

TEST_F(UserDefaultsTest, DeletedValuesStayDeletedAfterReload) {
    store.setIntegerForKey("gone", 1);
    store.setIntegerForKey("kept", 2);
    ASSERT_TRUE(store.flush());
    store.deleteValueForKey("gone");
    EXPECT_TRUE(store.isDirty());
    ASSERT_TRUE(store.flush());
    // Reading the file again shows that the erasure was written; memory alone would pass the check
    // even if the file still held the key.
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("gone", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("kept", -1), 2);
}

TEST_F(UserDefaultsTest, EachFrameThatChangedValuesIsWrittenOnceAndOthersAreNot) {
    int writes = 0;  // of the store file (not of its previous generation)
    // The hook runs just before a temporary file is renamed onto its target; returning true lets
    // the rename go on. The count is raised during the write and read only after a reload or flush
    // has waited for it, so a plain int is enough.
    FileUtils::instance().setBeforeRenameHookForTests([&](const std::string&, const std::string& target) {
        writes += target == storePath();
        return true;
    });

    store.setIntegerForKey("s_goldKey", 10);
    EXPECT_FALSE(std::filesystem::exists(storePath())) << "setters do not write";
    store.endOfFrame(1);
    EXPECT_FALSE(store.isDirty()) << "the frame's changes went to the writer";
    store.reload();  // waits for the writer
    EXPECT_EQ(writes, 1);
    // In the file the value follows its key directly, with no separator.
    EXPECT_THAT(readFile(storePath()), HasSubstr("s_goldKey10"));

    store.endOfFrame(2);  // nothing changed
    store.setIntegerForKey("s_goldKey", 10);
    EXPECT_FALSE(store.isDirty()) << "the same value again is no change";
    store.endOfFrame(3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(writes, 1) << "unchanged frames must not rewrite the file";

    store.setIntegerForKey("s_goldKey", 11);
    store.setBoolForKey("s_flag", true);
    store.endOfFrame(4);  // two changes, one write
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(writes, 2);
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("s_goldKey"), 11);
    EXPECT_TRUE(store.getBoolForKey("s_flag"));
}

TEST_F(UserDefaultsTest, ACrashBeforeTheRenameLeavesTheOldContents) {
    store.setStringForKey("k", "old");
    ASSERT_TRUE(store.flush());

    store.setStringForKey("k", "new");
    // Returning false stops the write between the finished temporary file and the rename, which is
    // the state a crash at that point would leave.
    FileUtils::instance().setBeforeRenameHookForTests([](const std::string&, const std::string&) { return false; });
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(std::filesystem::exists(storePath() + ".tmp")) << "the crash left its temporary file";

    // The hook must still be in place here. The writer retries failed snapshots by itself, and a
    // retry that got through would put "new" in the file before it is read.
    store.reload();  // the "restart"
    EXPECT_EQ(store.getStringForKey("k"), "old");

    FileUtils::instance().setBeforeRenameHookForTests(nullptr);
    store.setStringForKey("k", "newer");
    ASSERT_TRUE(store.flush());
    store.reload();
    EXPECT_EQ(store.getStringForKey("k"), "newer");
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The cut files still hold the entry a=1 or part of it, so a reader that salvaged what it
    // could would return "1" below instead of "none".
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
        // The number rises with each file set aside, so the first case, traced as case 0, ends in
        // .corrupt-1 and the second in .corrupt-2.
        const std::string aside = storePath() + ".corrupt-" + std::to_string(n);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr(aside));
        EXPECT_EQ(readFile(aside), bad);
        EXPECT_FALSE(std::filesystem::exists(storePath()));

        store.setStringForKey("a", "fresh");
        // The damaged file has been moved away, so this write finds no current file to keep as a
        // previous generation. The next case therefore has nothing to fall back on and must start
        // empty.
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(readFile(aside), bad) << "the kept file is never overwritten";
    }
    store.reload();
    EXPECT_EQ(store.getStringForKey("a"), "fresh");
}

TEST_F(UserDefaultsTest, AFailedWriteIsLoggedOnceAndRetriedUntilItSucceeds) {
    store.setIntegerForKey("k", 1);
    // Without its folder the temporary file cannot be created, so each attempt fails at the first
    // step, and the error names the .tmp file.
    std::filesystem::remove_all(dir.path());
    iotest::LogCapture log;
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    store.endOfFrame(1);
    EXPECT_FALSE(store.flush());
    // Three failed flushes and a frame give one log line: a repeated failure stays quiet until a
    // write succeeds.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(store.lastError(), HasSubstr("UserDefaults.dat.tmp"));

    std::filesystem::create_directories(dir.path());
    // No setter is called in between, so this succeeds with the change that was kept from the
    // failed attempts. Success also clears lastError.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.lastError().empty());
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("k"), 1);
}

TEST_F(UserDefaultsTest, TheFileIsReadBeforeTheFirstChangeIsWritten) {
    writeFile(storePath(), eng::userdefaults::serialize({{"s_best", "99"}}));
    store.reload();
    // Nothing has been read through a getter yet. If the store wrote this change without loading
    // the file first, the new file would hold only "other" and the 99 would be gone.
    store.setIntegerForKey("other", 1);
    ASSERT_TRUE(store.flush());
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("s_best"), 99);
    EXPECT_EQ(store.getIntegerForKey("other"), 1);
}

// Records what the store announces, and what the file held when each snapshot was announced.
class RecordingObserver : public UserDefaults::WriteObserver {
public:
    explicit RecordingObserver(std::string path) : path_(std::move(path)) {}
    void willWrite(uint64_t snapshot, uint64_t frame, const std::string& key, const std::string* text) override {
        // A null text means that the key was erased. Key a set to 1 in snapshot 5 of frame 7 is
        // recorded as "5@7 a=1", an erased b as "5@7 b erased".
        add(std::to_string(snapshot) + "@" + std::to_string(frame) + " " + key + (text ? "=" + *text : " erased"));
        // Reading the file at this moment lets a test prove that the announcement came before the
        // write.
        fileBefore = readFile(path_);
    }
    void handedOver(uint64_t snapshot, uint64_t) override { add("snapshot " + std::to_string(snapshot)); }
    void didWrite(uint64_t snapshot, uint64_t, bool ok) override {
        add((ok ? "written " : "failed ") + std::to_string(snapshot));
    }
    void flushedDurably(uint64_t snapshot, uint64_t) override { add("durable " + std::to_string(snapshot)); }

    // Hands out the events and leaves the list empty, so each check sees only what happened since
    // the one before.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(events_, {});
    }
    std::string fileBefore;

private:
    void add(std::string event) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::mutex mutex_;  // didWrite comes from the writer thread
    std::vector<std::string> events_;
    std::string path_;
};

TEST_F(UserDefaultsTest, TheWriteObserverHearsEachSnapshotBeforeTheWriterAndEachWriteAfter) {
    using testing::ElementsAre;
    store.setStringForKey("unwatched", "1");
    store.endOfFrame(1);
    RecordingObserver seen(storePath());
    store.setWriteObserver(&seen);
    // Waits until the first snapshot is written, so that its late didWrite cannot slip into the
    // events checked below; take then drops whatever has been heard.
    store.reload();  // the first snapshot written
    seen.take();
    seen.fileBefore = "unread";
    // Snapshot numbers go on counting from earlier tests, so expectations are offsets from the
    // current one. With s = 12, n("", 1, "@7 a=1") gives "13@7 a=1".
    const uint64_t s = store.lastSnapshot();
    auto n = [s](const char* before, uint64_t offset, const char* after = "") {
        return before + std::to_string(s + offset) + after;
    };

    store.setStringForKey("a", "1");
    store.setStringForKey("b", "2");
    store.setStringForKey("b", "3");  // only the text that goes to the file
    store.endOfFrame(7);
    ASSERT_TRUE(store.flush());
    EXPECT_THAT(seen.take(), ElementsAre(n("", 1, "@7 a=1"), n("", 1, "@7 b=3"), n("snapshot ", 1), n("written ", 1),
                                         n("durable ", 1)));
    EXPECT_THAT(seen.fileBefore, testing::Not(HasSubstr("b3"))) << "announced before the file was written";

    store.endOfFrame(8);
    ASSERT_TRUE(store.flush());
    // With nothing to write, flush still reports the last snapshot as durable, under its old
    // number.
    EXPECT_THAT(seen.take(), ElementsAre(n("durable ", 1))) << "an idle frame hands nothing over";

    store.deleteValueForKey("b");
    // Erasing a key that does not exist is no change, so no announcement for it is expected below.
    store.deleteValueForKey("never");
    FileUtils::instance().setBeforeRenameHookForTests([](const std::string&, const std::string&) { return false; });
    // No endOfFrame comes first: flush hands the open changes over itself. They carry frame 9, the
    // one after the last frame that ended, 8.
    EXPECT_FALSE(store.flush());
    std::vector<std::string> failed = seen.take();
    // The writer may already have retried and added more events, so only the first three are
    // compared.
    ASSERT_GE(failed.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(failed.begin(), failed.begin() + 3),
                ElementsAre(n("", 2, "@9 b erased"), n("snapshot ", 2), n("failed ", 2)));
    FileUtils::instance().setBeforeRenameHookForTests(nullptr);
    store.setStringForKey("c", "4");
    ASSERT_TRUE(store.flush());
    // The writer may have retried the failed snapshot by itself meanwhile (after its pause).
    std::vector<std::string> next = seen.take();
    // How often snapshot 2 was retried depends on timing, so its results are dropped and only the
    // events of snapshot 3 are compared in order.
    next.erase(std::remove_if(next.begin(), next.end(),
                              [&](const std::string& e) { return e == n("written ", 2) || e == n("failed ", 2); }),
               next.end());
    EXPECT_THAT(next, ElementsAre(n("", 3, "@9 c=4"), n("snapshot ", 3), n("written ", 3), n("durable ", 3)));
    store.reload();
    EXPECT_EQ(store.getStringForKey("b", "none"), "none") << "the failed snapshot's change was kept for the retry";

    store.setWriteObserver(nullptr);
    store.setStringForKey("a", "5");
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(seen.take().empty());
}

TEST_F(UserDefaultsTest, ARelativeWritableFolderIsMadeAbsoluteOnce) {
    // Spaces and characters outside ASCII, below the current directory; saved, then reloaded.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    FileUtils::instance().reset();
    const bool set = FileUtils::instance().setWritablePath("my data/进度 ü");
    // Restored before the assertion, because a failed ASSERT_TRUE returns at once and would leave
    // later tests in the temporary folder. It also shows that the path was resolved when it was
    // set, not when it is used.
    std::filesystem::current_path(before);  // the folder stays where it was set
    ASSERT_TRUE(set);
    const std::string expected = dir.path() + "/my data/进度 ü/";
    EXPECT_EQ(FileUtils::instance().getWritablePath(), expected);
    store.reload();
    store.setIntegerForKey("s_goldKey", 42);
    ASSERT_TRUE(store.flush()) << store.lastError();
    EXPECT_TRUE(std::filesystem::exists(expected + UserDefaults::kFileName));
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("s_goldKey"), 42);
}

TEST_F(UserDefaultsTest, OnlyARegularFileOfAStoreSizeIsRead) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // A plain open of the FIFO for reading would block without a writer, and /dev/zero never ends,
    // so the kind of file has to be checked before its contents are read.
    const std::vector<Case> cases = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"too large",
         [](const std::string& p) {
             // The value alone is kMaxFileBytes long; the header, the lengths and the key push the
             // file over the limit.
             writeFile(p, eng::userdefaults::serialize({{"a", std::string(UserDefaults::kMaxFileBytes, 'x')}}));
         },
         "larger than"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        c.make(storePath());
        iotest::LogCapture log;
        store.reload();
        EXPECT_EQ(store.getStringForKey("a", "none"), "none");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr(c.reason));
        const std::string aside = storePath() + ".corrupt-" + std::to_string(n);
        EXPECT_THAT(log.lines()[0], HasSubstr(aside));
        // A kept link counts by its own name, since exists would follow it to its target.
        EXPECT_TRUE(std::filesystem::is_symlink(aside) || std::filesystem::exists(aside));
        store.setStringForKey("a", "fresh");
        ASSERT_TRUE(store.flush());
        store.reload();
        EXPECT_EQ(store.getStringForKey("a"), "fresh");
        // mkfifo and create_symlink fail if the name is taken, so the file just written must go
        // before the next case.
        std::filesystem::remove(storePath());
        store.reload();
    }
}

TEST_F(UserDefaultsTest, FramesDoNoFileWorkAndTheFileIsAlwaysOneWholeSnapshot) {
    mrtest::FaultyStorage storage;
    // Thirty frames pass far faster than one 20 ms sync, so snapshots pile up behind a running
    // write and the writer can skip to the newest.
    storage.setSyncDelay(std::chrono::milliseconds(20));
    // Every frame sets both keys to its number: a file that mixed two frames would differ.
    for (int frame = 1; frame <= 30; ++frame) {
        store.setIntegerForKey("first", frame);
        store.setIntegerForKey("second", frame);
        store.endOfFrame(frame);
    }
    ASSERT_TRUE(store.flush());
    // Checked after the flush, so it covers the waiting thread too: flush must leave the disk work
    // to the writer.
    EXPECT_FALSE(storage.calledOn(std::this_thread::get_id())) << "the game thread touched the disk";
    const std::vector<std::string> writes = storage.written();
    ASSERT_FALSE(writes.empty());
    EXPECT_LT(writes.size(), 30u) << "snapshots that came during a slow write are coalesced";
    int previous = 0;
    std::set<std::string> seen;
    for (const std::string& bytes : writes) {
        // The previous generation, kept beside the file, is a copy of bytes written before.
        if (!seen.insert(bytes).second) continue;
        std::map<std::string, std::string> contents;
        ASSERT_TRUE(eng::userdefaults::parse(bytes, contents));
        EXPECT_EQ(contents["first"], contents["second"]);
        const int frame = std::stoi(contents["first"]);
        EXPECT_GT(frame, previous) << "never an older snapshot after a newer one";
        previous = frame;
    }
    EXPECT_EQ(previous, 30) << "the last write holds the last frame";
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("second"), 30);
}

TEST_F(UserDefaultsTest, AFullDiskLosesNothingOnceSpaceReturns) {
    mrtest::FaultyStorage storage;
    store.setIntegerForKey("s_goldKey", 5);
    // Leaves a good file on disk before the space runs out, so that the test can show it is not
    // touched by the failed writes.
    ASSERT_TRUE(store.flush());

    storage.setFull(true);
    iotest::LogCapture log;
    store.setIntegerForKey("s_goldKey", 6);
    store.endOfFrame(1);
    EXPECT_FALSE(store.flush());
    store.setIntegerForKey("s_playNum", 1);
    // A second change on top of a failed snapshot: the retry must carry both, 6 for s_goldKey and
    // 1 for s_playNum.
    store.endOfFrame(2);
    EXPECT_FALSE(store.flush());
    EXPECT_THAT(store.lastError(), HasSubstr(std::strerror(ENOSPC)));
    ASSERT_EQ(log.lines().size(), 1u) << "logged once while the disk stays full";
    EXPECT_EQ(readFile(storePath()), eng::userdefaults::serialize({{"s_goldKey", "5"}})) << "the old file stays whole";

    // The wait below lasts at most 200 sleeps of 10 ms, about two seconds. It looks for s_playNum
    // because that key is only in the newest snapshot.
    storage.setFull(false);
    // No new change: the writer retries by itself after its pause.
    for (int i = 0; i < 200 && readFile(storePath()).find("s_playNum") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("s_goldKey"), 6);
    EXPECT_EQ(store.getIntegerForKey("s_playNum"), 1);
}

}  // namespace

namespace {

// One bit of `bytes` at `at` flipped.
std::string flipped(std::string bytes, size_t at) {
    // Flipping 0x10 turns a digit into a punctuation mark: '6' (0x36) becomes '&' (0x26).
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
}

TEST_F(UserDefaultsTest, ADamagedFileIsSetAsideAndThePreviousGenerationRead) {
    store.setIntegerForKey("s_best", 40);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("s_best", 60);
    store.setIntegerForKey("s_gold", 9);
    ASSERT_TRUE(store.flush());
    // The second flush keeps the file it replaces under this name, so the previous generation
    // holds s_best 40 and has no s_gold yet.
    const std::string previousPath = storePath() + UserDefaults::kPreviousSuffix;
    EXPECT_EQ(readFile(previousPath), eng::userdefaults::serialize({{"s_best", "40"}}));
    const std::string good = readFile(storePath());
    ASSERT_EQ(good, eng::userdefaults::serialize({{"s_best", "60"}, {"s_gold", "9"}}));

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first case turns 60 into "&0", which has the same length and leaves the file well
    // formed, so only the checksum can reveal it. The second hits the first digit after the header
    // line, the length of a key.
    const std::vector<Case> cases = {
        {"a bit of a value", flipped(good, good.find("60"))},
        {"a bit of a length", flipped(good, good.find('\n') + 1)},
        {"a bit of the checksum", flipped(good, good.size() - 2)},
        {"the checksum dropped", good.substr(0, good.rfind("end ")) + "end 0\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        writeFile(storePath(), c.bytes);
        iotest::LogCapture log;
        store.reload();
        EXPECT_EQ(store.getIntegerForKey("s_best"), 40) << "the previous generation, not a damaged value";
        // s_gold was added after the previous generation was written. Finding 9 here would mean
        // that the damaged file had been mixed in.
        EXPECT_EQ(store.getIntegerForKey("s_gold", -1), -1);
        const std::string aside = storePath() + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(readFile(aside), c.bytes);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr(aside));
        EXPECT_THAT(log.lines()[0], HasSubstr("previous generation"));
    }
    // The next write keeps the previous generation that was read, and replaces the damaged file.
    store.setIntegerForKey("s_gold", 1);
    // The damaged file was moved aside, so there is no current file to keep at this flush, and the
    // previous generation stays as it was.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readFile(previousPath), eng::userdefaults::serialize({{"s_best", "40"}}));
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("s_best"), 40);
    EXPECT_EQ(store.getIntegerForKey("s_gold"), 1);
}

TEST_F(UserDefaultsTest, AFileWithoutAChecksumIsStillRead) {
    // Each entry is a line with the lengths of key and value, then both joined: "6 2" takes six
    // characters, s_best, and two more, 30. The closing line is a bare "end" with no checksum
    // after it.
    writeFile(storePath(), "eng-userdefaults 1\n6 2\ns_best30\n6 1\ns_gold3\nend\n");
    iotest::LogCapture log;
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("s_best"), 30);
    EXPECT_EQ(store.getIntegerForKey("s_gold"), 3);
    // The missing checksum is accepted silently, and the file is not set aside.
    EXPECT_TRUE(log.lines().empty());
    store.setIntegerForKey("s_gold", 4);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readFile(storePath()), eng::userdefaults::serialize({{"s_best", "30"}, {"s_gold", "4"}}));
    EXPECT_THAT(readFile(storePath()), testing::Not(testing::EndsWith("\nend\n"))) << "written with its checksum";
}

// A file that cannot be read may still hold good data, unlike one that was read and found damaged.
// The store therefore neither moves it nor writes, and flush fails for as long as the cause
// remains.
TEST_F(UserDefaultsTest, AFileThatCannotBeReadIsLeftInPlaceAndNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void()> make;
        bool needsUnprivileged;
    };
    const std::string good = eng::userdefaults::serialize({{"s_best", "30"}});
    const std::vector<Case> cases = {
        {"permission denied",
         [&] {
             writeFile(storePath(), good);
             ::chmod(storePath().c_str(), 0);
         },
         true},
        {"a loop of links", [&] { std::filesystem::create_symlink(UserDefaults::kFileName, storePath()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsUnprivileged && ::geteuid() == 0) continue;  // the superuser reads it anyway
        // Clears what the case before left; on the first pass there is no file, and remove just
        // returns false.
        std::filesystem::remove(storePath());
        c.make();
        iotest::LogCapture log;
        store.reload();
        EXPECT_THAT(store.unreadableReason(), HasSubstr("cannot be read"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("left as it is"));
        // Had the store started empty and written this, the 0 would have replaced the 30 in the
        // file.
        store.setIntegerForKey("s_best", 0);
        store.endOfFrame(1);
        EXPECT_FALSE(store.flush());
        EXPECT_THAT(store.lastError(), HasSubstr("cannot be read"));
        // The folder may hold only the store's own name, which rules out a .tmp file as well as a
        // .corrupt- one.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename(), UserDefaults::kFileName) << "nothing set aside or written";
        ::chmod(storePath().c_str(), 0644);
        // The link loop has no contents to compare. The other file is readable again after the
        // chmod and must be unchanged.
        if (!std::filesystem::is_symlink(storePath())) {
            EXPECT_EQ(readFile(storePath()), good);
        }
    }
    std::filesystem::remove(storePath());
    // A missing file is no obstacle, so reloading clears the reason and the store can write again.
    store.reload();
    EXPECT_EQ(store.unreadableReason(), "");
}

TEST_F(UserDefaultsTest, TheTemporaryNameIsNeverFollowedNorWaitedOn) {
    const std::string temp = storePath() + ".tmp";
    const std::string victim = dir.file("victim");
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Opening the temporary name as it stands would write through the link into the victim, or
    // block on the FIFO until a reader came. The leftover shows that an old partial file does not
    // get in the way of a new write.
    const std::vector<Case> cases = {
        {"a link to another file", [&] { std::filesystem::create_symlink(victim, temp); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0); }},
        {"a cut write's leftover", [&] { writeFile(temp, "eng-userdefaults 1\n3 1\nabc"); }},
    };
    int value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(victim, "keep me");
        c.make();
        // The value changes in each case because setting the same one again is no change, and
        // flush would then have nothing to write.
        store.setIntegerForKey("k", ++value);
        ASSERT_TRUE(store.flush()) << store.lastError();
        EXPECT_EQ(readFile(victim), "keep me");
        store.reload();
        EXPECT_EQ(store.getIntegerForKey("k"), value);
        // symlink_status looks at the name itself, so a link left there would be noticed even if
        // its target were missing. After a successful write the temporary name must be gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
    }
}

}  // namespace
