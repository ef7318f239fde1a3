#pragma once
// A storage double for the store's writes: the system's own calls, with a sync that takes as
// long as a slow phone's flash, writes that fail as on a full disk, and a record of the threads
// and the bytes of every write. Installed while it lives.
#include <chrono>
#include <cerrno>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Storage.h"

namespace mrtest {

class FaultyStorage : public eng::Storage {
public:
    FaultyStorage() { eng::Storage::setCurrent(this); }
    ~FaultyStorage() override { eng::Storage::setCurrent(nullptr); }
    FaultyStorage(const FaultyStorage&) = delete;
    FaultyStorage& operator=(const FaultyStorage&) = delete;

    // Each sync of a file or a folder takes this long.
    void setSyncDelay(std::chrono::milliseconds delay) {
        std::lock_guard<std::mutex> lock(mutex_);
        syncDelay_ = delay;
    }
    // While full, every write fails with ENOSPC.
    void setFull(bool full) {
        std::lock_guard<std::mutex> lock(mutex_);
        full_ = full;
    }
    // The bytes of every write that reached a file, oldest first.
    std::vector<std::string> written() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_;
    }
    bool calledOn(std::thread::id thread) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_.count(thread) != 0;
    }

    int writeAll(int fd, const char* data, size_t length) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threads_.insert(std::this_thread::get_id());
            if (full_) return ENOSPC;
            written_.emplace_back(data, length);
        }
        return eng::Storage::writeAll(fd, data, length);
    }
    int sync(int fd) override {
        sleep();
        return eng::Storage::sync(fd);
    }
    int syncFolder(const std::string& dir) override {
        sleep();
        return eng::Storage::syncFolder(dir);
    }
    int rename(const std::string& from, const std::string& to) override {
        note();
        return eng::Storage::rename(from, to);
    }

private:
    void note() {
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.insert(std::this_thread::get_id());
    }
    void sleep() {
        std::chrono::milliseconds delay;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threads_.insert(std::this_thread::get_id());
            delay = syncDelay_;
        }
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
    }

    mutable std::mutex mutex_;
    std::chrono::milliseconds syncDelay_{0};
    bool full_ = false;
    std::vector<std::string> written_;
    std::set<std::thread::id> threads_;
};

}  // namespace mrtest
