// crash_safety: plays the game headless and kills it with SIGKILL at random moments, again and
// again on one data folder, checking after every kill that the store file opens and holds one
// whole snapshot the game handed to its writer, none older than the last finished write or the
// last durable flush, and that the next start reads it without setting it aside. Every third
// start sends the game to the background and is killed there, soon after the background call-in
// returned: what it stored must be on disk. Every fifth start gets SIGTERM, which quits as "quit"
// does: it is killed soon after the durable flush that follows, or else must end with status 0.
// Every seventh start pays for a revive with credits on a slow platform whose answer comes after
// the request's time-out, and is killed around that late answer: before it, right after its grant
// is traced, or soon after the durable flush that follows; the credits the platform's books say it
// took must have been granted, and a grant flushed durably must be in the file.
//
//   crash_safety [--kills N] [--seed S] [--max-delay-ms M] [--host PATH] [--keep]
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/UserDefaults.h"
#include "engine/io/UserDefaultsFormat.h"
#include "offers/KRCreditGrants.h"
#include "tests/reliability/CreditWatch.h"
#include "tests/reliability/HostProcess.h"
#include "tests/reliability/StoreWatch.h"

namespace {

using reliability::CreditWatch;
using reliability::HostProcess;
using reliability::PlatformBooks;
using reliability::StoreContents;
using reliability::StoreWatch;

struct Options {
    int kills = 1000;
    unsigned long long seed = 1;
    int maxDelayMs = 1500;
    std::string host = MR_MARBLERUSH_EXE;
    bool keep = false;
};

bool parseCount(const char* text, unsigned long long max, unsigned long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return text[0] >= '0' && text[0] <= '9' && *end == '\0' && errno == 0 && out <= max;
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--keep") {
            o.keep = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        unsigned long long n = 0;
        if (name == "--kills" && parseCount(value, 1000000, n) && n > 0) {
            o.kills = int(n);
        } else if (name == "--seed" && parseCount(value, ~0ULL, n)) {
            o.seed = n;
        } else if (name == "--max-delay-ms" && parseCount(value, 600000, n) && n > 0) {
            o.maxDelayMs = int(n);
        } else if (name == "--host") {
            o.host = value;
        } else {
            return false;
        }
    }
    return true;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The store's lines in a start's log: any of them means the file could not be read or saved.
std::vector<std::string> storeComplaints(const std::string& logPath) {
    std::vector<std::string> out;
    std::istringstream in(readWhole(logPath));
    for (std::string line; std::getline(in, line);)
        if (line.find("UserDefaults:") != std::string::npos) out.push_back(line);
    return out;
}

std::vector<std::string> filesSetAside(const std::string& dir) {
    std::vector<std::string> out;
    const std::string prefix = std::string(eng::UserDefaults::kFileName) + ".corrupt-";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path().string());
    return out;
}

// Where a start paying for a revive is killed, around the platform's late answer.
enum class CreditMoment { BeforeAnswer, AfterGrant, AfterDurableFlush };

struct Figures {
    int kills = 0;
    int killsInBackground = 0;
    int killsAfterQuitSignal = 0;
    int killsDuringWrite = 0;
    // Kills of a start paying with credits, by what the trace shows had happened: no grant yet,
    // the grant traced but not yet flushed durably, the grant's durable flush returned.
    int creditKillsBeforeGrant = 0;
    int creditKillsBeforeDurable = 0;
    int creditKillsAfterDurable = 0;
    long long creditsTaken = 0;     // by the platform's books
    long long creditsInFlight = 0;  // taken in the frame the host died in, before the grant ran
    int grantsLost = 0;             // granted, killed before a snapshot holding them was written
    int exitedBeforeKill = 0;
    int writes = 0;
    int keyChecks = 0;
    int faults = 0;
    std::map<std::string, int> killsByScene;  // the last screen the host had shown
};

class Session {
public:
    explicit Session(const Options& o) : options_(o), random_(o.seed) {}

    int run();

private:
    std::vector<std::string> hostArgs(long seed, bool limited) const;
    // One start of the host: killed after `delay`, or left to stop by itself when `delay` is 0.
    // With `backgroundFrame`, the host goes to the background at that frame and is killed
    // `delay` after its background call-in returned. With `quitSignal`, it gets SIGTERM after
    // `delay` and is killed `killDelay` after the durable flush that answers it. With `credit`,
    // it pays for a revive with credits on the slow platform and is killed at that moment of the
    // late answer (`delay` after the request, or `killDelay` after the durable flush).
    void start(std::chrono::milliseconds delay, uint64_t backgroundFrame = 0, bool quitSignal = false,
               std::chrono::milliseconds killDelay = std::chrono::milliseconds(0),
               std::optional<CreditMoment> credit = std::nullopt);
    // The platform's books now (all zero before its file exists); a fault when they cannot be read.
    PlatformBooks readBooks();
    // Gives the platform's balance enough credits for the purchases to go on.
    void topUpCredits();
    // A script that sends the host to the background at `frame`.
    std::string backgroundScript(uint64_t frame) const;
    void fault(const std::string& what);

    Options options_;
    std::mt19937_64 random_;
    std::string dir_;
    std::string dataDir_;
    std::string logPath_;
    StoreWatch watch_;
    CreditWatch credits_;
    std::optional<StoreContents> lastFile_;  // what the last start left in the store file
    Figures figures_;
    int starts_ = 0;
};

std::vector<std::string> Session::hostArgs(long seed, bool limited) const {
    // Short runs (the score limit), so that kills land in menus, runs and result screens alike.
    std::vector<std::string> args = {options_.host, "--headless", "--mute", "--autoplay", "--trace-store",
                                     "--param", "s_scoreUpperLimit=40", "--data-dir", dataDir_,
                                     "--seed", std::to_string(seed)};
    if (limited) {
        args.insert(args.end(), {"--runs", "1"});
    } else {
        args.insert(args.end(), {"--runs", "100000"});
    }
    return args;
}

std::string Session::backgroundScript(uint64_t frame) const {
    const std::string path = dir_ + "/background.txt";
    std::ofstream(path) << frame << " background\n";
    return path;
}

void Session::fault(const std::string& what) {
    ++figures_.faults;
    if (figures_.faults <= 50) std::fprintf(stderr, "crash_safety: start %d: %s\n", starts_, what.c_str());
}

namespace {

constexpr const char* kPlatformFile = "platform.properties";
constexpr int kCreditTopUp = 1000;  // the balance a paying start gets when it runs low

long long paidRevivesIn(const std::optional<StoreContents>& file) {
    if (!file) return 0;
    const auto it = file->find(KRCreditGrants::kPaidReviveKey);
    return it == file->end() ? 0 : std::atoll(it->second.c_str());
}

}  // namespace

PlatformBooks Session::readBooks() {
    const std::string path = dataDir_ + "/" + kPlatformFile;
    if (!std::filesystem::exists(path)) return PlatformBooks();
    const auto books = reliability::readPlatformBooks(readWhole(path));
    if (!books) {
        fault("the platform's books in " + path + " cannot be read");
        return PlatformBooks();
    }
    return *books;
}

void Session::topUpCredits() {
    const std::string path = dataDir_ + "/" + kPlatformFile;
    if (!std::filesystem::exists(path)) return;  // a new platform starts with credits of its own
    const std::string text = readWhole(path);
    const auto balance = reliability::propertyNumber(text, "credit");
    if (balance && *balance >= kCreditTopUp / 2) return;
    const std::string temporary = path + ".top-up";
    std::ofstream(temporary, std::ios::binary) << reliability::withProperty(text, "credit", std::to_string(kCreditTopUp));
    std::filesystem::rename(temporary, path);
}

void Session::start(std::chrono::milliseconds delay, uint64_t backgroundFrame, bool quitSignal,
                    std::chrono::milliseconds killDelay, std::optional<CreditMoment> credit) {
    ++starts_;
    std::uniform_int_distribution<long> seeds(0, 0x7fffffff);
    HostProcess host;
    std::string error;
    const bool killing = delay.count() > 0 || credit;
    std::vector<std::string> args = hostArgs(seeds(random_), !killing);
    if (backgroundFrame > 0) args.insert(args.end(), {"--script", backgroundScript(backgroundFrame)});
    if (credit) {
        topUpCredits();
        // The answer comes 30 frames after the request; the time-out answers the dialog before.
        // At 0.1 s the second tap's request times out too and the grant is kept for a third tap;
        // at 0.3 s the second tap's request is still waiting when the answer comes.
        std::uniform_int_distribution<int> fallScores(1, 30);
        const char* timeout = random_() % 2 ? "s_requestTimeout=0.1" : "s_requestTimeout=0.3";
        args.insert(args.end(), {"--pay-credits", "--fall-at", std::to_string(fallScores(random_)), "--trace-platform",
                                 "--platform-scenario", "slow", "--param", timeout, "--param", "s_tipsRevive=0"});
    }
    const PlatformBooks booksBefore = readBooks();
    if (!host.start(args, logPath_, error)) {
        fault(error);
        return;
    }
    std::string scene = "start-up";
    bool unreadable = false;
    bool inBackground = false;
    bool durableInBackground = false;
    bool signalled = false;
    bool durableAfterSignal = false;
    bool spoke = false;
    bool killed = false;
    auto onLine = [&](const std::string& line) {
        spoke = true;
        credits_.readTraceLine(line, watch_.nextSnapshot());
        if (!watch_.readTraceLine(line)) unreadable = true;
        const size_t at = line.find(" scene ");
        if (at != std::string::npos) scene = line.substr(at + 7);
        if (line.find(" background") != std::string::npos && line.find(' ') == line.find(" background")) {
            inBackground = true;
        }
        if (inBackground && line.find(" store-durable ") != std::string::npos) durableInBackground = true;
        if (signalled && line.find(" store-durable ") != std::string::npos) durableAfterSignal = true;
        // Killed at once, before the next line is even read.
        if (credit == CreditMoment::AfterGrant && !killed && credits_.sawGrant()) {
            host.kill();
            killed = true;
        }
    };
    // Reads until `done` holds or `limit` has passed; false when the host has gone.
    auto readUntilSeen = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto giveUp = HostProcess::Clock::now() + limit;
        bool running = true;
        while (running && !done() && HostProcess::Clock::now() < giveUp)
            running = host.readUntil(HostProcess::Clock::now() + std::chrono::milliseconds(2), onLine);
        return running;
    };
    if (credit) {
        bool running = readUntilSeen([&] { return credits_.sawPurchaseCall(); }, std::chrono::seconds(30));
        if (!credits_.sawPurchaseCall()) fault("the automatic player made no credit purchase within 30 s");
        if (running && credits_.sawPurchaseCall()) {
            if (*credit == CreditMoment::BeforeAnswer) {
                running = host.readUntil(HostProcess::Clock::now() + delay, onLine);
            } else {
                running = readUntilSeen([&] { return killed || credits_.sawGrant(); }, std::chrono::seconds(10));
                if (!credits_.sawGrant()) fault("the late success of the credit purchase granted nothing within 10 s");
                if (*credit == CreditMoment::AfterDurableFlush) {
                    auto flushed = [&] { return watch_.lastDurable() >= credits_.firstGrantSnapshot(); };
                    running = readUntilSeen([&] { return credits_.sawGrant() && flushed(); }, std::chrono::seconds(10));
                    if (credits_.sawGrant() && !flushed()) fault("no durable flush followed the grant within 10 s");
                    if (running) running = host.readUntil(HostProcess::Clock::now() + killDelay, onLine);
                }
            }
        }
        if (running && !killed) {
            host.kill();
            killed = true;
        }
        if (!running && !killed) ++figures_.exitedBeforeKill;
    } else if (killing && quitSignal) {
        // Not before its first output line: until then the host has not set up its handling.
        bool running = host.readUntil(HostProcess::Clock::now() + delay, onLine);
        const auto upBy = HostProcess::Clock::now() + std::chrono::seconds(20);
        while (running && !spoke && HostProcess::Clock::now() < upBy)
            running = host.readUntil(HostProcess::Clock::now() + std::chrono::milliseconds(5), onLine);
        if (running && !spoke) {
            fault("the host said nothing for 20 s");
        } else if (running) {
            host.signal(SIGTERM);
            signalled = true;
            const auto giveUp = HostProcess::Clock::now() + std::chrono::seconds(20);
            while (running && !durableAfterSignal && HostProcess::Clock::now() < giveUp)
                running = host.readUntil(HostProcess::Clock::now() + std::chrono::milliseconds(5), onLine);
            if (!durableAfterSignal) fault("SIGTERM brought no durable flush");
            if (running && host.readUntil(HostProcess::Clock::now() + killDelay, onLine)) {
                host.kill();
                killed = true;
                ++figures_.killsAfterQuitSignal;
            }
        } else {
            ++figures_.exitedBeforeKill;
        }
    } else if (killing && backgroundFrame > 0) {
        // Until the background call-in has returned, then a little longer.
        const auto giveUp = HostProcess::Clock::now() + std::chrono::seconds(20);
        bool running = true;
        while (running && !durableInBackground && HostProcess::Clock::now() < giveUp)
            running = host.readUntil(HostProcess::Clock::now() + std::chrono::milliseconds(5), onLine);
        if (!durableInBackground) {
            fault(inBackground ? "the background call-in returned no durable flush" : "the host never went to the background");
        }
        if (running && host.readUntil(HostProcess::Clock::now() + delay, onLine)) {
            host.kill();
            killed = true;
            ++figures_.killsInBackground;
        } else {
            ++figures_.exitedBeforeKill;
        }
    } else if (killing) {
        if (host.readUntil(HostProcess::Clock::now() + delay, onLine)) {
            host.kill();
            killed = true;
        } else {
            ++figures_.exitedBeforeKill;
        }
    }
    const int status = host.finish(onLine);
    if (killed) {
        ++figures_.kills;
        ++figures_.killsByScene[scene];
        if (watch_.writeInProgress()) ++figures_.killsDuringWrite;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fault("the host ended with status " + std::to_string(status) + " before it was killed");
    }
    if (unreadable) fault("a store trace line could not be read");
    for (const std::string& line : storeComplaints(logPath_)) fault("the host logged: " + line);
    for (const std::string& aside : filesSetAside(dataDir_)) {
        fault("the store file was set aside as " + aside);
        std::filesystem::remove(aside);
    }
    const std::string storePath = dataDir_ + "/" + eng::UserDefaults::kFileName;
    std::optional<StoreContents> file;
    if (std::filesystem::exists(storePath)) {
        StoreContents contents;
        if (eng::userdefaults::parse(readWhole(storePath), contents)) {
            file = contents;
        } else {
            fault("the store file does not open");
        }
    }
    if (killed && credit) {
        if (!credits_.sawGrant()) {
            ++figures_.creditKillsBeforeGrant;
        } else if (watch_.lastDurable() < credits_.firstGrantSnapshot()) {
            ++figures_.creditKillsBeforeDurable;
        } else {
            ++figures_.creditKillsAfterDurable;
        }
    }
    const uint64_t lastDurable = watch_.lastDurable();
    const reliability::CheckResult check = watch_.checkAndRestart(file);
    figures_.keyChecks += check.keysChecked;
    for (const std::string& f : check.faults) fault(f);
    // The money: what the platform took against what the game granted and the file keeps.
    const PlatformBooks booksAfter = readBooks();
    const reliability::CreditOutcome money = credits_.checkAndRestart(
        booksBefore, booksAfter, killed, paidRevivesIn(lastFile_), paidRevivesIn(file), check.snapshot, lastDurable);
    figures_.creditsTaken += booksAfter.credits - booksBefore.credits;
    figures_.creditsInFlight += money.inFlightCredits;
    figures_.grantsLost += money.grantsLost;
    for (const std::string& f : money.faults) fault(f);
    lastFile_ = file;
}

int Session::run() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crash-safety-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "crash_safety: no temporary folder\n");
        return 2;
    }
    dir_ = pattern;
    dataDir_ = dir_ + "/data";
    logPath_ = dir_ + "/host-stderr.txt";
    std::filesystem::create_directories(dataDir_);
    std::uniform_int_distribution<int> delays(1, options_.maxDelayMs);
    std::uniform_int_distribution<int> backgroundDelays(1, 100);
    std::uniform_int_distribution<uint64_t> backgroundFrames(30, 3000);
    const auto began = std::chrono::steady_clock::now();
    std::uniform_int_distribution<int> answerDelays(0, 4);
    int creditStarts = 0;
    for (int k = 0; k < options_.kills; ++k) {
        if (k % 7 == 3) {
            // Around the late answer to a credit purchase, each moment in turn.
            const auto moment = static_cast<CreditMoment>(creditStarts++ % 3);
            start(std::chrono::milliseconds(answerDelays(random_)), 0, false,
                  std::chrono::milliseconds(answerDelays(random_) * 2), moment);
        } else if (k % 5 == 4) {
            const std::chrono::milliseconds killDelay(backgroundDelays(random_) % 20);
            start(std::chrono::milliseconds(delays(random_)), 0, true, killDelay);
        } else if (k % 3 == 2) {
            start(std::chrono::milliseconds(backgroundDelays(random_)), backgroundFrames(random_));
        } else {
            start(std::chrono::milliseconds(delays(random_)));
        }
    }
    start(std::chrono::milliseconds(0));  // the last restart, left to finish a run and quit
    figures_.writes = watch_.writesStored();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::printf("crash_safety: seed %llu, delays 1..%d ms, %d starts in %.1f s\n", options_.seed, options_.maxDelayMs,
                starts_, seconds);
    std::printf("  kills %d (during a store write %d, in the background %d, after SIGTERM's flush %d), exited before the kill %d\n",
                figures_.kills, figures_.killsDuringWrite, figures_.killsInBackground, figures_.killsAfterQuitSignal,
                figures_.exitedBeforeKill);
    std::printf("  kills around a late credit answer %d (before the grant %d, between the grant and its durable flush %d, "
                "after that flush %d)\n",
                figures_.creditKillsBeforeGrant + figures_.creditKillsBeforeDurable + figures_.creditKillsAfterDurable,
                figures_.creditKillsBeforeGrant, figures_.creditKillsBeforeDurable, figures_.creditKillsAfterDurable);
    std::printf("  credits taken by the platform %lld, granted %lld, refunded 0, taken in the frame of a kill before their "
                "grant %lld; grants lost with a kill before their snapshot was written %d\n",
                figures_.creditsTaken, credits_.creditsGranted(), figures_.creditsInFlight, figures_.grantsLost);
    std::printf("  kills by screen:");
    for (const auto& [scene, n] : figures_.killsByScene) std::printf(" %s %d", scene.c_str(), n);
    std::printf("\n  snapshots %d, store writes %d (failed %d), durable flushes %d, keys compared %d, faults %d\n",
                watch_.snapshotsTaken(), figures_.writes, watch_.writesFailed(), watch_.durableFlushes(),
                figures_.keyChecks, figures_.faults);
    if (options_.keep) {
        std::printf("  data kept in %s\n", dir_.c_str());
    } else {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    return figures_.faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: crash_safety [--kills N] [--seed S] [--max-delay-ms M] [--host PATH] [--keep]\n");
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);
    return Session(options).run();
}
