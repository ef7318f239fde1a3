/*
 * Reconciles three records of one run of the host: the platform's running totals, the events in
 * its trace, and the paid revives left in its store file. Trace lines pile up as grants and
 * spends, stamped with the snapshot they will be written in. The closing check sets them against
 * totals parsed from the properties text before and after the run, and against the snapshot the
 * file matched. It then empties the per-run lists, so lines of the next run must come after it.
 */
#include "tests/reliability/CreditWatch.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace reliability {

namespace {

// The value of `key` in a properties text: "key=value" lines ('#' and '!' comments), as the
// stand-in writes them (plain keys, no continuation lines).
std::optional<std::string> property(const std::string& properties, const std::string& key) {
    // The '=' is part of the match, so `credit` does not pick up a `creditsConsumed` line. When a
    // key occurs twice, the last line wins.
    std::istringstream in(properties);
    std::optional<std::string> found;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(key + "=", 0) == 0) found = line.substr(key.size() + 1);
    }
    return found;
}

std::optional<long long> wholeNumber(const std::string& text) {
    // Without this test empty text would pass as 0, since strtoll would stop at the terminator at
    // once.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll reports overflow through errno and leaves it alone on success, so an old value would
    // reject good text.
    errno = 0;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return n;
}

bool readNumber(std::istringstream& in, long long& out) {
    std::string word;
    if (!(in >> word)) return false;
    const auto n = wholeNumber(word);
    if (!n) return false;
    out = *n;
    return true;
}

}  // namespace

std::optional<long long> propertyNumber(const std::string& properties, const std::string& key) {
    const auto text = property(properties, key);
    return text ? wholeNumber(*text) : std::nullopt;
}

std::optional<PlatformBooks> readPlatformBooks(const std::string& properties) {
    PlatformBooks books;
    long long* fields[] = {&books.credits, &books.count};
    const char* keys[] = {"creditsConsumed", "consumeCount"};
    for (int i = 0; i < 2; ++i) {
        // propertyNumber gives nullopt for a missing key and for a bad value alike; this test
        // keeps them apart, leaving 0 for the first and failing on the second.
        if (!property(properties, keys[i])) continue;
        const auto n = propertyNumber(properties, keys[i]);
        if (!n || *n < 0) return std::nullopt;
        *fields[i] = *n;
    }
    if (property(properties, "lastConsumeFrame")) {
        const auto n = propertyNumber(properties, "lastConsumeFrame");
        if (!n || *n < 0) return std::nullopt;
        books.lastFrame = static_cast<uint64_t>(*n);
    }
    return books;
}

std::string withProperty(const std::string& properties, const std::string& key, const std::string& value) {
    std::istringstream in(properties);
    std::string out;
    bool replaced = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0) {
            // Later duplicates are dropped, because property() takes the last match and would
            // return the old value from one left behind.
            if (replaced) continue;
            line = key + "=" + value;
            replaced = true;
        }
        out += line + "\n";
    }
    if (!replaced) out += key + "=" + value + "\n";
    return out;
}

void CreditWatch::readTraceLine(const std::string& line, uint64_t nextSnapshot) {
    std::istringstream in(line);
    long long frame = 0;
    std::string event;
    if (!readNumber(in, frame) || frame < 0 || !(in >> event)) return;
    // Counts any line with a frame and an event, even an unknown one: checkAndRestart uses it to
    // tell how far the host got past a purchase.
    if (static_cast<uint64_t>(frame) > lastFrame_) lastFrame_ = static_cast<uint64_t>(frame);
    if (event == "call") {
        std::string method;
        if (in >> method && method == "PXAsyncConsumeCredit") ++purchaseCalls_;
    } else if (event == "grant") {
        std::string what;
        long long credits = 0;
        if (!(in >> what) || !readNumber(in, credits)) return;
        const Event e{static_cast<uint64_t>(frame), nextSnapshot, credits};
        grants_.push_back(e);
        if (what == "revive") reviveGrants_.push_back(e);
        creditsGranted_ += credits;
    } else if (event == "revive") {
        spends_.push_back(nextSnapshot);
    }
}

CreditOutcome CreditWatch::checkAndRestart(const PlatformBooks& before, const PlatformBooks& after, bool killed,
                                           long long heldBefore, long long heldAfter, uint64_t fileSnapshot,
                                           uint64_t lastDurable) {
    CreditOutcome out;
    long long granted = 0;
    for (const Event& g : grants_) {
        granted += g.credits;
        // A grant past the file's snapshot is a permitted loss unless a durable flush covered it.
        // With a grant in snapshot 1 and the file at 0, lastDurable 0 only counts it, while
        // lastDurable 1 makes it a fault.
        if (g.snapshot > fileSnapshot) {
            ++out.grantsLost;
            if (g.snapshot <= lastDurable) {
                out.faults.push_back("the grant of " + std::to_string(g.credits) + " credits at frame " +
                                     std::to_string(g.frame) + " was flushed durably (snapshot " +
                                     std::to_string(lastDurable) + ") but the file holds snapshot " +
                                     std::to_string(fileSnapshot));
            }
        }
    }
    const long long taken = after.credits - before.credits;
    const long long takes = after.count - before.count;
    const long long grants = static_cast<long long>(grants_.size());
    if (taken < 0 || takes < 0) {
        out.faults.push_back("the platform's books went back: " + std::to_string(before.credits) + " credits in " +
                             std::to_string(before.count) + " purchases, then " + std::to_string(after.credits) +
                             " in " + std::to_string(after.count));
    } else if (taken != granted || takes != grants) {
        // Only the latest purchase may be missing its grant, and only when the host died before
        // the frame after the one it was taken in had been played.
        const bool inFlight = killed && takes == grants + 1 && taken > granted && lastFrame_ <= after.lastFrame + 1;
        // With one grant of 10 and books up by 20 in 2 purchases, the last at frame 50, the 10
        // left over are in flight while the trace ends at 51 or earlier; a line at 52 makes it a
        // fault.
        if (inFlight) {
            out.inFlightCredits = taken - granted;
        } else {
            out.faults.push_back("the platform took " + std::to_string(taken) + " credits in " +
                                 std::to_string(takes) + " purchases, the game granted " + std::to_string(granted) +
                                 " in " + std::to_string(grants) + " (refunded: none)" +
                                 (killed ? " before the kill at frame " + std::to_string(lastFrame_) : ""));
        }
    }
    // Only changes in snapshots the file reached count: with 1 held before and one spend in
    // snapshot 1, a file at 1 should hold 0, a file at 0 still 1.
    long long expected = heldBefore;
    for (const Event& g : reviveGrants_)
        if (g.snapshot <= fileSnapshot) ++expected;
    for (uint64_t spent : spends_)
        if (spent <= fileSnapshot) --expected;
    if (heldAfter != expected) {
        out.faults.push_back("the file keeps " + std::to_string(heldAfter) + " paid revives; " +
                             std::to_string(heldBefore) + " kept before, with the revives granted and spent in the " +
                             "snapshots it holds, make " + std::to_string(expected));
    }
    grants_.clear();
    reviveGrants_.clear();
    spends_.clear();
    lastFrame_ = 0;
    purchaseCalls_ = 0;
    return out;
}

}  // namespace reliability
