#pragma once
// The money side of one start of the host: the credits the simulated platform's books say it took
// (its "creditsConsumed", "consumeCount" and "lastConsumeFrame" in platform.properties) against
// the grants the host traced ("grant <revive|role> <credits> ..."), and the paid revives the store
// file holds (KRCreditGrants' key) against those granted and spent ("revive") in the snapshots the
// file holds. A kill may land between the platform's take and the grant: the one purchase taken
// in the frame the host died in is "in flight", not a fault; one taken earlier and never granted
// is a fault.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

struct PlatformBooks {
    long long credits = 0;   // all credits taken by credit purchases
    long long count = 0;     // purchases taken
    uint64_t lastFrame = 0;  // the game frame the latest was taken in
};

// The books in the text of a platform.properties file (keys missing: nothing taken yet).
// Nullopt when a books value is there but no number.
std::optional<PlatformBooks> readPlatformBooks(const std::string& properties);

// `properties` with its "key=value" line for `key` replaced (or added): the checker's way to top up
// the stand-in's credit balance between starts, so that purchases go on.
std::string withProperty(const std::string& properties, const std::string& key, const std::string& value);

// A properties value as a whole number; nullopt when missing or not a number.
std::optional<long long> propertyNumber(const std::string& properties, const std::string& key);

struct CreditOutcome {
    std::vector<std::string> faults;
    long long inFlightCredits = 0;  // taken in the frame the host died in, before their grant
    int grantsLost = 0;             // granted, but killed before a snapshot with them was written
};

class CreditWatch {
public:
    // One line of the host's output; `nextSnapshot` is the number of the store snapshot that the
    // game's changes of this moment go into (StoreWatch::nextSnapshot()).
    void readTraceLine(const std::string& line, uint64_t nextSnapshot);

    bool sawPurchaseCall() const { return purchaseCalls_ > 0; }
    bool sawGrant() const { return !grants_.empty(); }
    // The snapshot the first grant of this start goes into (0: none yet).
    uint64_t firstGrantSnapshot() const { return grants_.empty() ? 0 : grants_.front().snapshot; }

    // Judges the start that ended: the books before and after it, whether it was killed, the
    // paid revives held by the file it started from and by the file it left (the value stored
    // under the key; missing is 0), the snapshot that file matched and the one the last durable
    // flush returned with (StoreWatch; 0 for none). Then forgets the start.
    CreditOutcome checkAndRestart(const PlatformBooks& before, const PlatformBooks& after, bool killed,
                                  long long heldBefore, long long heldAfter, uint64_t fileSnapshot,
                                  uint64_t lastDurable);

    long long creditsGranted() const { return creditsGranted_; }  // over every start

private:
    struct Event {
        uint64_t frame;
        uint64_t snapshot;
        long long credits;
    };
    std::vector<Event> grants_;        // this start's, in order
    std::vector<Event> reviveGrants_;  // of them, the paid revives
    std::vector<uint64_t> spends_;     // snapshots of the revives this start (a paid revive spent)
    uint64_t lastFrame_ = 0;           // the latest frame of any line
    int purchaseCalls_ = 0;
    long long creditsGranted_ = 0;
};

}  // namespace reliability
