#pragma once
// What the store file may hold, followed from the host's store trace ("--trace-store"). Every
// snapshot the game hands to its writer is replayed into the whole contents it stands for. After
// a kill, the file must be one whole snapshot (never a mix of two), none older than the last
// finished write ("stored") and so none older than the last durable flush, none newer than the
// last snapshot handed over; before any finished write of a process, the file it started from.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

// Reverses desktop::escapeTraceValue ("%XX" -> the byte). Nullopt for a malformed escape.
std::optional<std::string> unescapeTraceValue(const std::string& text);

using StoreContents = std::map<std::string, std::string>;

struct CheckResult {
    int keysChecked = 0;
    uint64_t snapshot = 0;  // the newest snapshot the file matched (0: the file the process started from)
    std::vector<std::string> faults;  // one line per thing that is wrong
};

class StoreWatch {
public:
    StoreWatch() { states_[0] = std::nullopt; }

    // One line of the host's standard output; lines other than store lines are ignored. False
    // for a store line that cannot be read or does not fit the ones before it.
    bool readTraceLine(const std::string& line);

    // True while snapshots handed over wait for their write: a kill now may cut a write.
    bool writeInProgress() const { return lastSnapshot_ > lastStored_; }
    // Since the last check: whether a durable flush returned, and the frame it returned in.
    bool durableSinceCheck() const { return durableSinceCheck_; }
    uint64_t lastDurableFrame() const { return lastDurableFrame_; }
    // The snapshot the last durable flush returned with (0: none in this process).
    uint64_t lastDurable() const { return lastDurable_; }
    // The number the next snapshot handed over will carry: what the game changes now goes in it.
    uint64_t nextSnapshot() const { return lastSnapshot_ + 1; }
    int snapshotsTaken() const { return snapshotsTaken_; }
    int writesStored() const { return writesStored_; }
    int writesFailed() const { return writesFailed_; }
    int durableFlushes() const { return durableFlushes_; }

    // Compares the file's contents (nullopt: no file) with the snapshots traced, then takes them
    // as the starting point for the next process.
    CheckResult checkAndRestart(const std::optional<StoreContents>& file);

private:
    using State = std::optional<StoreContents>;  // nullopt: no file

    State next_;                        // the last snapshot plus the changes announced since
    std::map<uint64_t, State> states_;  // snapshot -> whole contents, from the last stored one on
    uint64_t lastSnapshot_ = 0;         // 0 stands for the file the process started from
    uint64_t lastStored_ = 0;
    uint64_t lastDurable_ = 0;
    uint64_t lastDurableFrame_ = 0;
    bool durableSinceCheck_ = false;
    int snapshotsTaken_ = 0;
    int writesStored_ = 0;
    int writesFailed_ = 0;
    int durableFlushes_ = 0;
};

}  // namespace reliability
