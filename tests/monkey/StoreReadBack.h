#pragma once
// Whether the user-defaults file holds what the game holds in memory. Watches every write of
// the store (the keys the game changed); the check writes the store out, reads each watched key
// from memory, reloads the file from disk into a fresh store and reads them again.
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "engine/io/UserDefaults.h"

namespace monkey {

class StoreReadBack : private eng::UserDefaults::WriteObserver {
public:
    StoreReadBack();
    ~StoreReadBack();
    StoreReadBack(const StoreReadBack&) = delete;
    StoreReadBack& operator=(const StoreReadBack&) = delete;

    // The differences found, one line each (none when the store reads back).
    std::vector<std::string> check();
    size_t keysWatched() const { return keys_.size(); }
    long writes() const { return writes_; }
    long failedWrites() const { return failedWrites_; }

private:
    void willWrite(uint64_t snapshot, uint64_t frame, const std::string& key, const std::string* text) override;
    void handedOver(uint64_t, uint64_t) override {}
    void didWrite(uint64_t snapshot, uint64_t frame, bool ok) override;  // on the writer thread
    void flushedDurably(uint64_t, uint64_t) override {}

    std::set<std::string> keys_;
    std::atomic<long> writes_{0};
    std::atomic<long> failedWrites_{0};
};

}  // namespace monkey
