#pragma once
// The user-defaults store's writer thread. It keeps its own copy of the whole store, applies the
// changes of each snapshot handed to it and replaces the file atomically, as often as the disk
// allows: snapshots that arrive during a write are coalesced into the next, so the file always
// holds one whole snapshot. A failed write keeps its values and is tried again after a pause, at
// once when a newer snapshot or a durable flush asks for it. Before each write the generation
// the file held until then goes, by the same atomic replacement, to the previous-generation file
// beside it, so that a damaged file can be read from the one before.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace eng {

class StoreWriter {
public:
    // Per key, its new text, or nullopt when it was deleted.
    using Changes = std::map<std::string, std::optional<std::string>>;
    using Contents = std::map<std::string, std::string>;
    // Called on the writer thread after each write: the snapshot it was to put on disk, the frame
    // that snapshot was taken at, and whether it is there.
    using WriteListener = std::function<void(uint64_t snapshot, uint64_t frame, bool ok)>;

    static constexpr std::chrono::milliseconds kRetryDelay{500};

    StoreWriter() = default;
    ~StoreWriter();  // lets a write under way end, then stops the thread
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Starts over on the file `path`, which holds `contents`: snapshots not yet written are
    // dropped. `previousPath` gets the generation each write replaces; `fileBytes` are the bytes
    // `path` holds now when they were read whole and sound (nullopt: nothing there worth
    // keeping, and the previous-generation file is left as it is until a write has been made).
    // Waits for a write under way to end.
    void reset(const std::string& path, Contents contents, const std::string& previousPath = "",
               std::optional<std::string> fileBytes = std::nullopt);
    // Hands over snapshot `snapshot` (numbers grow), taken at the end of `frame`; `changes` is
    // left empty. Starts the thread on first use.
    void submit(uint64_t snapshot, uint64_t frame, Changes& changes);
    // Waits until `snapshot` is on disk (true), or a write meant to put it there failed (false,
    // the reason in `error`).
    bool waitUntilWritten(uint64_t snapshot, std::string* error = nullptr);
    // Waits until every snapshot handed over was written or failed to be.
    void drain();
    // Waits for a write under way to end, then calls `listener` after every later write.
    void setListener(WriteListener listener);
    // The reason of a failure that began since the last call, once; cheap when there is none.
    bool takeNewFailure(std::string& reason);

private:
    void run();
    bool hasWork() const;
    void waitIdle(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;  // to the writer: work, a durable flush, or stop
    std::condition_variable done_;  // from the writer: a write ended
    std::thread thread_;
    Changes queued_;                // changes of snapshots not yet taken by the writer
    Contents contents_;             // the writer's whole store; touched by it only while writing_
    std::string path_;
    std::string previousPath_;
    std::optional<std::string> fileBytes_;  // the sound bytes `path_` holds; touched like contents_
    WriteListener listener_;
    uint64_t submitted_ = 0;        // latest snapshot handed over
    uint64_t submittedFrame_ = 0;
    uint64_t attempted_ = 0;        // latest snapshot a write was tried for
    uint64_t written_ = 0;          // latest snapshot on disk
    uint64_t attempts_ = 0;
    bool writing_ = false;
    bool failing_ = false;          // the last write failed
    bool urgent_ = false;           // a durable flush waits: no pause before the retry
    bool stop_ = false;
    std::chrono::steady_clock::time_point retryAt_;
    std::string lastError_;
    std::atomic<bool> newFailure_{false};
};

}  // namespace eng
