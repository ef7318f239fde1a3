/*
 * Moves file replacement onto one background thread, so that callers hand over changes and go on.
 * submit() merges changes into queued_ under mutex_; run() takes the queue, then applies,
 * serializes and writes with the mutex released. Work remains while written_ is behind submitted_,
 * and attempted_ tells a failed snapshot from one not yet tried. contents_ and fileBytes_ are used
 * without the lock during a write: writing_ marks them as the writer's, and reset() waits for it
 * to clear before replacing them.
 */
#include "engine/io/StoreWriter.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaultsFormat.h"

namespace eng {

StoreWriter::~StoreWriter() {
    {
        // Set under the mutex, so that the writer cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void StoreWriter::waitIdle(std::unique_lock<std::mutex>& lock) {
    done_.wait(lock, [this] { return !writing_; });
}

void StoreWriter::reset(const std::string& path, Contents contents, const std::string& previousPath,
                        std::optional<std::string> fileBytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Cleared before the wait, which releases the mutex: the writer could otherwise take the
    // dropped changes for another write.
    queued_.clear();
    waitIdle(lock);
    path_ = path;
    previousPath_ = previousPath;
    fileBytes_ = std::move(fileBytes);
    contents_ = std::move(contents);
    attempted_ = written_ = submitted_;
    failing_ = urgent_ = false;
    newFailure_.store(false, std::memory_order_relaxed);
}

void StoreWriter::submit(uint64_t snapshot, uint64_t frame, Changes& changes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queued_.empty()) {
            queued_.swap(changes);
        } else {
            // The newer entry wins, a deletion too: a queued "7" followed by nullopt leaves
            // nullopt.
            for (auto& [key, text] : changes) queued_.insert_or_assign(key, std::move(text));
            changes.clear();
        }
        submitted_ = snapshot;
        submittedFrame_ = frame;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

bool StoreWriter::waitUntilWritten(uint64_t snapshot, std::string* error) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (written_ >= snapshot) return true;
    urgent_ = true;
    const uint64_t before = attempts_;
    wake_.notify_one();
    done_.wait(lock, [&] {
        // A failure counts only if its write ended after this call began and covered the snapshot:
        // with 5 awaited, a failed write of 4 does not end the wait.
        return written_ >= snapshot || (attempts_ > before && attempted_ >= snapshot && failing_) || !thread_.joinable();
    });
    if (written_ >= snapshot) return true;
    if (error) *error = thread_.joinable() ? lastError_ : "nothing was handed to the writer";
    return false;
}

void StoreWriter::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) return;
    urgent_ = true;
    wake_.notify_one();
    done_.wait(lock, [this] { return !writing_ && attempted_ >= submitted_; });
}

void StoreWriter::setListener(WriteListener listener) {
    std::unique_lock<std::mutex> lock(mutex_);
    waitIdle(lock);
    listener_ = std::move(listener);
}

bool StoreWriter::takeNewFailure(std::string& reason) {
    if (!newFailure_.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!newFailure_.exchange(false)) return false;
    reason = lastError_;
    return true;
}

bool StoreWriter::hasWork() const {
    if (submitted_ <= written_) return false;
    // After a failure the same values wait for the pause, unless something asks for them sooner.
    return !failing_ || urgent_ || stop_ || submitted_ > attempted_;
}

void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (failing_) {
            // When the pause runs out, the wait ends with its condition still false, and the code
            // below makes the retry.
            wake_.wait_until(lock, retryAt_, [this] { return stop_ || hasWork(); });
        } else {
            wake_.wait(lock, [this] { return stop_ || hasWork(); });
        }
        const bool lastTryDone = failing_ && attempted_ >= submitted_;
        // On stop, a snapshot that was tried and failed is given up, so that a full disk cannot
        // hold the destructor; one not yet tried still gets its try.
        if (stop_ && (submitted_ <= written_ || lastTryDone)) break;
        if (submitted_ <= written_) continue;
        Changes changes;
        // Empty on a plain retry: the failed write's changes are already in contents_.
        changes.swap(queued_);
        const uint64_t snapshot = submitted_;
        const uint64_t frame = submittedFrame_;
        const std::string path = path_;
        const std::string previousPath = previousPath_;
        const WriteListener listener = listener_;
        urgent_ = false;
        writing_ = true;
        lock.unlock();

        for (auto& [key, text] : changes) {
            if (text) {
                contents_.insert_or_assign(key, std::move(*text));
            } else {
                contents_.erase(key);
            }
        }
        FileUtils& files = FileUtils::instance();
        std::string error;
        if (!previousPath.empty() && fileBytes_) {
            // A failure here leaves the older previous generation; the write itself goes on.
            std::string ignored;
            // Dropped once saved, so a retry does not save them again. With A in the file, writing
            // B saves A here, and writing C then saves B.
            if (files.writeFileAtomically(previousPath, *fileBytes_, &ignored)) fileBytes_.reset();
        }
        std::string bytes = userdefaults::serialize(contents_);
        const bool ok = files.writeFileAtomically(path, bytes, &error);
        if (ok) fileBytes_ = std::move(bytes);
        // writing_ is still set here, so a listener must not call reset(), drain() or
        // setListener(), which would wait for this very write.
        if (listener) listener(snapshot, frame, ok);

        lock.lock();
        writing_ = false;
        attempted_ = snapshot;
        ++attempts_;
        if (ok) {
            written_ = snapshot;
            failing_ = false;
        } else {
            // Raised only by the first failure in a row, so retries that fail too are not reported
            // again.
            if (!failing_) newFailure_.store(true, std::memory_order_release);
            failing_ = true;
            lastError_ = error;
            retryAt_ = std::chrono::steady_clock::now() + kRetryDelay;
        }
        done_.notify_all();
    }
}

}  // namespace eng
