#pragma once
// What the store file may hold, followed from the host's store trace ("--trace-store"): every key
// keeps the values announced for it since the last check, starting from the value the file held
// then. After a kill, the file may hold for each key only the last announced value or the one
// before it (a write cut short leaves the old file), and as a whole either the state of the last
// finished write or of the one cut short.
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
    std::vector<std::string> faults;  // one line per key (or for the whole file) that is wrong
};

class StoreWatch {
public:
    // One line of the host's standard output; lines other than store lines are ignored. False
    // for a store line that cannot be read.
    bool readTraceLine(const std::string& line);

    // True while announced keys wait for their "stored" line: a kill now is a kill during a write.
    bool writeInProgress() const { return writing_; }
    int writesAnnounced() const { return writesAnnounced_; }
    int writesFailed() const { return writesFailed_; }

    // Compares the file's contents (nullopt: no file) with what was announced, then takes them
    // as the starting point for the next process.
    CheckResult checkAndRestart(const std::optional<StoreContents>& file);

private:
    using Value = std::optional<std::string>;  // nullopt: absent
    void announce(const std::string& key, Value value);

    StoreContents confirmed_;                  // the file at the last check
    StoreContents committed_;                  // after the last finished write
    StoreContents pending_;                    // committed_ plus the write in progress
    std::map<std::string, std::vector<Value>> history_;  // per key since the last check, oldest first
    bool writing_ = false;
    int writesAnnounced_ = 0;
    int writesFailed_ = 0;
};

}  // namespace reliability
