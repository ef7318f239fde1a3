// The store's writer thread against the game thread, for ThreadSanitizer (scripts/test.sh
// --tsan): frames handing over snapshots as fast as they can while the writer writes, durable
// flushes in between, an observer hearing writes on the writer thread, a disk that fills and
// empties from a third thread, and the writer reset while it works.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaults.h"
#include "engine/io/UserDefaultsFormat.h"
#include "tests/engine/io/IoTestSupport.h"
#include "testing/FaultyStorage.h"

namespace {

using eng::UserDefaults;

// The split between atomic and plain fields follows the threads. didWrite runs on the writer
// thread while the test reads its results, so lastWritten and writes are atomic. The plain fields
// are read without a lock and so rely on their callbacks arriving on the thread that drives the
// store.
class CountingObserver : public UserDefaults::WriteObserver {
public:
    void willWrite(uint64_t, uint64_t, const std::string&, const std::string*) override { ++announced; }
    void handedOver(uint64_t snapshot, uint64_t) override { lastHandedOver = snapshot; }
    void didWrite(uint64_t snapshot, uint64_t, bool ok) override {
        // A failed write leaves lastWritten alone but still counts in writes.
        if (ok) lastWritten.store(snapshot);
        ++writes;
    }
    void flushedDurably(uint64_t snapshot, uint64_t) override { lastDurable = snapshot; }

    long announced = 0;
    uint64_t lastHandedOver = 0;
    uint64_t lastDurable = 0;
    std::atomic<uint64_t> lastWritten{0};
    std::atomic<long> writes{0};
};

class StoreWriterRace : public testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().reset();
        ASSERT_TRUE(eng::FileUtils::instance().setWritablePath(dir.path()));
        store.reload();
    }
    void TearDown() override {
        store.reload();
        store.setWriteObserver(nullptr);
        eng::FileUtils::instance().reset();
        store.reload();
    }
    // Parses the file itself instead of asking the store, whose memory would hold the new values
    // even if nothing had reached the disk.
    std::map<std::string, std::string> onDisk() const {
        std::map<std::string, std::string> contents;
        eng::userdefaults::parse(iotest::readFile(dir.file(UserDefaults::kFileName)), contents);
        return contents;
    }

    iotest::TempDir dir;
    UserDefaults& store = UserDefaults::instance();
};

TEST_F(StoreWriterRace, FramesAndDurableFlushesWhileTheWriterWrites) {
    CountingObserver observer;
    store.setWriteObserver(&observer);
    for (int frame = 1; frame <= 3000; ++frame) {
        store.setIntegerForKey("frame", frame);
        store.setStringForKey("k" + std::to_string(frame % 17), std::to_string(frame));
        // From frame 15 on, this erases the key set 14 frames earlier: frame 15 gives (15 + 3) %
        // 17 = 1, and k1 was set in frame 1. Snapshots therefore carry erasures as well as new
        // texts.
        if (frame % 5 == 0) store.deleteValueForKey("k" + std::to_string((frame + 3) % 17));
        store.endOfFrame(static_cast<uint64_t>(frame));
        if (frame % 500 == 0) {
            ASSERT_TRUE(store.flush());
            EXPECT_EQ(std::stoi(onDisk()["frame"]), frame);
            EXPECT_GE(observer.lastWritten.load(), observer.lastDurable);
        }
    }
    ASSERT_TRUE(store.flush());
    // The flush has waited for the writer, so nothing handed over is still pending. The number of
    // writes stays open because snapshots may be coalesced.
    EXPECT_EQ(observer.lastWritten.load(), observer.lastHandedOver);
    EXPECT_EQ(onDisk()["frame"], "3000");
    EXPECT_GT(observer.writes.load(), 0);
}

TEST_F(StoreWriterRace, ADiskThatFillsAndEmptiesLosesNothing) {
    mrtest::FaultyStorage storage;
    std::atomic<bool> done{false};
    std::thread disk([&] {
        // Even passes fill the disk and odd ones empty it. The loop can stop after either, so
        // space is given back once more below; otherwise the last flush could still fail.
        for (int i = 0; !done.load(); ++i) {
            storage.setFull(i % 2 == 0);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        storage.setFull(false);
    });
    for (int frame = 1; frame <= 2000; ++frame) {
        store.setIntegerForKey("frame", frame);
        store.endOfFrame(static_cast<uint64_t>(frame));
        if (frame % 400 == 0) store.flush();  // may fail while the disk is full
    }
    done.store(true);
    // Joining before the last flush guarantees that the disk has space again by then.
    disk.join();
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(onDisk()["frame"], "2000");
}

TEST_F(StoreWriterRace, AReloadWhileTheWriterWorks) {
    for (int round = 0; round < 50; ++round) {
        for (int frame = 1; frame <= 20; ++frame) {
            store.setIntegerForKey("round", round);
            store.endOfFrame(static_cast<uint64_t>(frame));
        }
        // No flush comes before this, so the reload alone must wait for the writer. Reading -1 or
        // an earlier round would mean a lost snapshot.
        store.reload();
        EXPECT_EQ(store.getIntegerForKey("round", -1), round) << "what was handed over is written before a reload";
    }
}

}  // namespace
