/*
 * Follows the trace of a key-value store and decides whether the file left by a run is one of the
 * whole snapshots it may hold. Store and erase lines build up the pending contents, a snapshot
 * line freezes a copy under its number, and a stored line drops the copies older than the one
 * written. The closing check looks for the file among those left, then takes that file as the
 * starting point of the next run.
 */
#include "tests/reliability/StoreWatch.h"

#include <sstream>

namespace reliability {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> unescapeTraceValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the `%`: `%41` gives 4 * 16 + 1 = 65, the letter A, while
        // `%4` is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hexDigit(text[i + 1]);
        const int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

namespace {

bool readNumber(const std::string& text, uint64_t& out) {
    // Nineteen digits fit in 64 bits, so stoull cannot throw; a sign or a space is refused by the
    // digit test.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoull(text);
    return true;
}

}  // namespace

// False means a store line that is malformed or out of order; lines of other kinds pass as true
// without being looked at further.
bool StoreWatch::readTraceLine(const std::string& line) {
    // "<frame> <event> [values]"
    std::istringstream in(line);
    std::string frameText, event, first, second, extra;
    if (!(in >> frameText >> event)) return true;
    if (event.rfind("store", 0) != 0) return true;
    if (!(in >> first)) return false;
    const bool hasSecond = static_cast<bool>(in >> second);
    if (in >> extra) return false;
    if (event == "store" || event == "store-erase") {
        if (hasSecond != (event == "store")) return false;
        const auto key = unescapeTraceValue(first);
        const auto text = unescapeTraceValue(second);
        if (!key || !text) return false;
        if (!next_) next_ = StoreContents();
        if (event == "store") {
            (*next_)[*key] = *text;
        } else {
            next_->erase(*key);
        }
        return true;
    }
    uint64_t frame = 0;
    uint64_t snapshot = 0;
    if (hasSecond || !readNumber(frameText, frame) || !readNumber(first, snapshot)) return false;
    if (event == "store-snapshot") {
        if (snapshot <= lastSnapshot_) return false;
        if (!next_) next_ = StoreContents();  // a snapshot always makes a file
        states_[snapshot] = next_;
        lastSnapshot_ = snapshot;
        ++snapshotsTaken_;
        return true;
    }
    // A number at or below lastStored_ passes although its copy may be gone; a higher one must
    // have been announced by a snapshot line.
    if (states_.count(snapshot) == 0 && snapshot > lastStored_) return false;
    if (event == "stored") {
        ++writesStored_;
        // An older write reported late must not move the mark back. Here `find` cannot miss, as
        // the test above let a newer number through only if it is in states_.
        if (snapshot > lastStored_) {
            lastStored_ = snapshot;
            states_.erase(states_.begin(), states_.find(snapshot));  // older ones may no longer be on disk
        }
        return true;
    }
    if (event == "store-failed") {
        ++writesFailed_;
        return true;
    }
    if (event == "store-durable") {
        if (snapshot > lastStored_) return false;  // a durable flush returns after its write
        ++durableFlushes_;
        lastDurable_ = snapshot;
        lastDurableFrame_ = frame;
        durableSinceCheck_ = true;
        return true;
    }
    return false;
}

CheckResult StoreWatch::checkAndRestart(const std::optional<StoreContents>& file) {
    CheckResult result;
    result.keysChecked = static_cast<int>(file ? file->size() : 0);
    bool matched = false;
    for (const auto& [snapshot, state] : states_) {
        // Two empty optionals are equal, so a missing file matches a state with no file. When
        // several states match, the last one visited is reported.
        if (snapshot >= lastStored_ && state == file) {
            matched = true;
            result.snapshot = snapshot;
        }
    }
    if (!matched) {
        std::string fault = "the file (" + (file ? std::to_string(file->size()) + " keys" : std::string("none")) +
                            ") is no whole snapshot from " + std::to_string(lastStored_) + " (the last written";
        if (lastDurable_ > 0) fault += "; the last durable flush " + std::to_string(lastDurable_);
        fault += ") to " + std::to_string(lastSnapshot_);
        result.faults.push_back(fault);
        for (const auto& [snapshot, state] : states_) {
            if (!state || !file) continue;
            for (const auto& [key, text] : *state) {
                auto it = file->find(key);
                if (it == file->end()) {
                    result.faults.push_back("  snapshot " + std::to_string(snapshot) + " has \"" + key + "\", the file not");
                } else if (it->second != text) {
                    result.faults.push_back("  snapshot " + std::to_string(snapshot) + " key \"" + key + "\": \"" + text +
                                            "\", the file \"" + it->second + "\"");
                }
            }
            break;  // the oldest allowed one is enough to show what differs
        }
    }
    // The file becomes state 0 and numbering starts again, so the next run's first snapshot must
    // be at least 1. The write, failure and flush totals are kept.
    next_ = file;
    states_.clear();
    states_[0] = file;
    lastSnapshot_ = lastStored_ = lastDurable_ = 0;
    lastDurableFrame_ = 0;
    durableSinceCheck_ = false;
    return result;
}

}  // namespace reliability
