#pragma once
// Typed key/value store kept in "UserDefaults.dat" in the writable folder. Setters change memory
// only. At the end of a frame that changed values (the director calls endOfFrame) the changes go,
// as one snapshot, to the store's writer thread, which replaces the file atomically; the game
// thread does no file work for them. The file always holds one whole snapshot. flush() waits
// until everything set so far is on disk. Used on the game thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/io/StoreWriter.h"

namespace eng {

class UserDefaults {
public:
    static constexpr const char* kFileName = "UserDefaults.dat";
    // Beside it, "<file><suffix>": the generation the last write replaced, read in place of a
    // damaged file.
    static constexpr const char* kPreviousSuffix = ".previous";
    // A larger file is not a store: it is kept aside unread.
    static constexpr size_t kMaxFileBytes = 4u << 20;

    // Told about every snapshot and write, so that a watcher knows what the file may hold.
    class WriteObserver {
    public:
        // Game thread, before the writer has snapshot `snapshot` (taken in `frame`): each key it
        // changes with its text as it goes to the file (null when deleted), then handedOver.
        virtual void willWrite(uint64_t snapshot, uint64_t frame, const std::string& key, const std::string* text) = 0;
        virtual void handedOver(uint64_t snapshot, uint64_t frame) = 0;
        // Writer thread: a write meant to put `snapshot` on disk ended; `ok` says whether it did.
        virtual void didWrite(uint64_t snapshot, uint64_t frame, bool ok) = 0;
        // Game thread: a durable flush returned with `snapshot` on disk.
        virtual void flushedDurably(uint64_t snapshot, uint64_t frame) = 0;

    protected:
        ~WriteObserver() = default;
    };

    static UserDefaults& instance();

    // A key that is absent, or whose stored text is not of the asked type, reads as `defaultValue`.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    // Every key that begins with `prefix`, in byte order.
    std::vector<std::string> keysWithPrefix(const std::string& prefix);

    // The end of frame `frame`: what changed in it goes to the writer. Nothing is done and nothing
    // allocated in a frame without changes.
    void endOfFrame(uint64_t frame);
    // Hands what changed so far to the writer now, without waiting for the disk.
    void apply();
    // Durable: returns when everything set so far is on disk. False when the write failed (the
    // reason in lastError(), logged once); the writer keeps the values and tries again.
    bool flush();
    const std::string& lastError() const { return lastError_; }
    // The number of the last snapshot handed over (they count up from 1 for the process).
    uint64_t lastSnapshot() const { return snapshot_; }
    // Why the store file could not be read at all (permission, I/O error), or "". Such a file is
    // left in place and the store writes nothing while it lasts (flush() fails); a file that was
    // read but is damaged is instead set aside and its previous generation read.
    std::string unreadableReason();
    // Changes not yet handed to the writer.
    bool isDirty() const { return !changes_.empty(); }

    // Drops what is in memory, changes not yet handed over included, once the writer has written
    // what it has; the next access reads the file of the then current writable folder, and later
    // writes go there. The first access after start-up reads it the same way.
    void reload();

    // Null removes it; waits for a write under way to end.
    void setWriteObserver(WriteObserver* observer);

private:
    UserDefaults() = default;
    void ensureLoaded();
    void load();
    void setText(const std::string& key, std::string text);
    const std::string* find(const std::string& key);
    void handOver(uint64_t frame);
    void logNewFailure();

    std::map<std::string, std::string> values_;
    StoreWriter::Changes changes_;  // since the last hand-over
    StoreWriter writer_;
    WriteObserver* observer_ = nullptr;
    std::string path_;
    std::string lastError_;
    std::string unreadable_;
    uint64_t snapshot_ = 0;  // the last one handed over
    uint64_t frame_ = 0;     // the frame of the last endOfFrame
    bool loaded_ = false;
};

}  // namespace eng
