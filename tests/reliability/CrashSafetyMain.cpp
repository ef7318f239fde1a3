// crash_safety: plays the game headless and kills it with SIGKILL at random moments, again and
// again on one data folder, checking after every kill that the store file opens and holds one
// whole snapshot the game handed to its writer, none older than the last finished write or the
// last durable flush, and that the next start reads it without setting it aside. Every third
// start sends the game to the background and is killed there, soon after the background call-in
// returned: what it stored must be on disk. Every fifth start gets SIGTERM, which quits as "quit"
// does: it is killed soon after the durable flush that follows, or else must end with status 0.
//
//   crash_safety [--kills N] [--seed S] [--max-delay-ms M] [--host PATH] [--keep]
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/UserDefaults.h"
#include "engine/io/UserDefaultsFormat.h"
#include "tests/reliability/HostProcess.h"
#include "tests/reliability/StoreWatch.h"

namespace {

using reliability::HostProcess;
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

struct Figures {
    int kills = 0;
    int killsInBackground = 0;
    int killsAfterQuitSignal = 0;
    int killsDuringWrite = 0;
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
    // `delay` and is killed `killDelay` after the durable flush that answers it.
    void start(std::chrono::milliseconds delay, uint64_t backgroundFrame = 0, bool quitSignal = false,
               std::chrono::milliseconds killDelay = std::chrono::milliseconds(0));
    // A script that sends the host to the background at `frame`.
    std::string backgroundScript(uint64_t frame) const;
    void fault(const std::string& what);

    Options options_;
    std::mt19937_64 random_;
    std::string dir_;
    std::string dataDir_;
    std::string logPath_;
    StoreWatch watch_;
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

void Session::start(std::chrono::milliseconds delay, uint64_t backgroundFrame, bool quitSignal,
                    std::chrono::milliseconds killDelay) {
    ++starts_;
    std::uniform_int_distribution<long> seeds(0, 0x7fffffff);
    HostProcess host;
    std::string error;
    const bool killing = delay.count() > 0;
    std::vector<std::string> args = hostArgs(seeds(random_), !killing);
    if (backgroundFrame > 0) args.insert(args.end(), {"--script", backgroundScript(backgroundFrame)});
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
    auto onLine = [&](const std::string& line) {
        spoke = true;
        if (!watch_.readTraceLine(line)) unreadable = true;
        const size_t at = line.find(" scene ");
        if (at != std::string::npos) scene = line.substr(at + 7);
        if (line.find(" background") != std::string::npos && line.find(' ') == line.find(" background")) {
            inBackground = true;
        }
        if (inBackground && line.find(" store-durable ") != std::string::npos) durableInBackground = true;
        if (signalled && line.find(" store-durable ") != std::string::npos) durableAfterSignal = true;
    };
    bool killed = false;
    if (killing && quitSignal) {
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
    const reliability::CheckResult check = watch_.checkAndRestart(file);
    figures_.keyChecks += check.keysChecked;
    for (const std::string& f : check.faults) fault(f);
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
    for (int k = 0; k < options_.kills; ++k) {
        if (k % 5 == 4) {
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
