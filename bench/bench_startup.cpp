// Start-up of the game, headless: from process start to the main menu ready for a tap (the
// launch logo, the game scene loading its atlases and armatures, the tap-to-continue prompt
// answered as soon as it takes taps, the main menu's entrance finished). Each sample is a fresh
// process: the binary runs itself with --startup-child, which boots the game the way the
// application does and reports when the menu is ready, its peak resident memory and every file
// it read. Every sample runs the start-up twice, side by side: as the game does it, and the earlier
// way (every picture decoded with zlib on the game thread when first added, every data file read
// by expat), so the two share the machine's moments. The files it read are then decoded side by
// side with their references: the XML data files through the game's readers against pugixml's
// bare in-place parse (expat's bare parse and the expat-only readers are printed beside it), and
// the pictures through the game's image loader against libdeflate inflating their compressed
// streams (zlib's inflate printed beside it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <libdeflate.h>
#include <malloc.h>
#include <zlib.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "bench/ExpatReference.h"

#ifdef MR_BENCH_HAS_HARNESS
#include "scene/KRApplication.h"
#include "scene/KRGameScene.h"
#include "app/KRGlobal.h"
#include "app/ParamHelper.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SaxParser.h"
#include "engine/io/UserDefaults.h"
#include "engine/textures/ImageLoader.h"
#include "engine/textures/PixelBuffer.h"
#include "engine/textures/AtlasDescription.h"
#include "engine/textures/PropertyList.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"
#include "screens/KRMainUI.h"
#include "scene/KRMenuScreens.h"
#include "screens/KROpenSoundTips.h"
#include "testing/fakes/PlatformFake.h"
#include "testing/Harness.h"
#include "ui/TovaEditorConfig.h"
#endif

extern char** environ;

#ifdef MR_BENCH_HAS_HARNESS
namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC: one time line for parent and child

constexpr const char* kChildFlag = "--startup-child";
constexpr float kFrame = 1.f / 60.f;
constexpr long kSeed = 20260314;
constexpr int kMaxFrames = 60 * 60;  // a minute of game time: far beyond any start-up
constexpr double kMemoryTargetMB = 100.0;  // the desktop host with its Java VM
constexpr double kWindowTargetMB = 128.0;  // the same in a window
constexpr double kNativeTargetMB = 64.0;   // the game's heap, textures included
constexpr double kDataFilesTarget = 1.2;     // against pugixml's bare parse
constexpr double kDataFilesSpeedup = 3.0;    // the readers against the expat-only readers
constexpr double kAtlasesTarget = 1.1;       // against libdeflate
constexpr double kStartupTarget = 0.5;       // against the earlier, serial start-up

// The start-up the game does, and the earlier one it is compared with.
enum class Way { kGame, kSerial };
const char* wayName(Way way) { return way == Way::kGame ? "game" : "serial"; }

int64_t nanosNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Peak resident set of this process in kB, from /proc/self/status; -1 when unreadable.
long peakResidentKB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The native heap in use (small blocks and mapped large ones, textures' pixels included), kB.
long heapInUseKB() {
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

// ---- The child: one start-up ----

// The main menu is ready for a tap when it is the game scene's menu, running, with the slides of
// its button groups (actions run by the menu itself) finished.
bool menuReady(KRGameScene* scene) {
    auto* menu = scene ? dynamic_cast<KRMainUI*>(scene->getMainMenu()) : nullptr;
    return menu && menu->isRunning() && menu->getNumberOfRunningActions() == 0;
}

int runChild(int out, Way way) {
    const int64_t entered = nanosNow();
    if (way == Way::kSerial) {
        eng::SaxParser::setExpatOnly(true);
        eng::setSerialZlibDecoding(true);
    }
    PlatformFake::instance().setText("PXGetDeviceID", "bench-device-0001");
    mrtest::Harness::Options options;
    options.runScene = false;  // the application runs its own launch scene
    mrtest::Harness harness(options);
    // Every file the start-up opens, once each, in the order of first opening.
    std::vector<std::string> reads;
    eng::FileUtils::instance().setOpenObserver([&reads](const std::string& path) {
        if (std::find(reads.begin(), reads.end(), path) == reads.end()) reads.push_back(path);
    });
    KRGameScene::setScreens(menuScreens());
    KRGlobal::GetInstance();
    srand48(kSeed);
    KRApplication app;
    const bool launched = app.applicationDidFinishLaunching();
    const int64_t launchedAt = nanosNow();

    int frames = 0;
    int64_t longestFrame = 0;  // the loading frame: the one that builds the game scene
    auto frame = [&] {
        harness.advanceTime(kFrame);  // headless time follows the frames, as in the desktop host
        const int64_t start = nanosNow();
        harness.step();
        longestFrame = std::max(longestFrame, nanosNow() - start);
        ++frames;
    };
    auto gameScene = [] { return dynamic_cast<KRGameScene*>(eng::Director::instance().getRunningScene()); };
    auto prompt = [&]() -> KROpenSoundTips* {
        KRGameScene* scene = gameScene();
        return scene ? harness.find<KROpenSoundTips>(scene) : nullptr;
    };
    int64_t sceneAt = 0;
    while (launched && frames < kMaxFrames && !(prompt() && prompt()->getCanClick())) {
        frame();
        if (!sceneAt && gameScene()) sceneAt = nanosNow();
    }
    const int64_t promptAt = nanosNow();
    const bool prompted = prompt() != nullptr;
    if (prompted) harness.tap(eng::Vec2(568.f, 320.f));  // the player taps at once
    while (prompted && frames < kMaxFrames && !menuReady(gameScene())) frame();
    const bool ready = menuReady(gameScene());
    const int64_t readyAt = nanosNow();
    eng::FileUtils::instance().setOpenObserver(nullptr);

    std::ostringstream report;
    report << "ok " << (ready ? 1 : 0) << "\n"
           << "entered " << entered << "\nlaunched " << launchedAt << "\nscene " << sceneAt << "\nprompt " << promptAt
           << "\nready " << readyAt << "\nframes " << frames << "\nlongest_frame " << longestFrame << "\nhwm_kb " << peakResidentKB() << "\nheap_kb "
           << heapInUseKB() << "\ntexture_kb " << eng::TextureCache::instance().getTextureBytes() / 1024 << "\n";
    for (const std::string& path : reads) report << "file " << path << "\n";
    const std::string text = report.str();
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(out, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    close(out);
    std::fflush(nullptr);
    // The store's writer may still be writing into the harness's folder; without teardown the
    // folder is removed here so that every sample leaves nothing behind.
    eng::UserDefaults::instance().flush();
    mrtest::removeTree(harness.writablePath());
    _exit(ready ? 0 : 3);  // the process ends here, as an app killed at the menu: no teardown
}

// ---- The parent: samples and the files of a start-up ----

struct StartupSample {
    bool ok = false;
    int64_t spawnedAt = 0, entered = 0, launched = 0, scene = 0, prompt = 0, ready = 0, longestFrame = 0;
    long frames = 0, hwmKB = -1, maxRssKB = -1, heapKB = -1, textureKB = -1;
    std::vector<std::string> files;
    std::string error;
};

std::string selfPath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

StartupSample runOneStartup(Way way) {
    StartupSample s;
    int fds[2];
    if (pipe(fds) != 0) {
        s.error = "no pipe";
        return s;
    }
    const std::string self = selfPath();
    const std::string fdText = std::to_string(fds[1]);
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(kChildFlag),
                               const_cast<char*>(fdText.c_str()), const_cast<char*>(wayName(way)), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    s.spawnedAt = nanosNow();
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        s.error = "cannot start the child";
        return s;
    }
    std::string text;
    char buf[65536];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    s.maxRssKB = usage.ru_maxrss;

    std::istringstream in(text);
    std::string key;
    while (in >> key) {
        if (key == "file") {
            std::string path;
            std::getline(in >> std::ws, path);
            s.files.push_back(path);
        } else if (key == "ok") {
            in >> s.ok;
        } else if (key == "entered") {
            in >> s.entered;
        } else if (key == "launched") {
            in >> s.launched;
        } else if (key == "scene") {
            in >> s.scene;
        } else if (key == "prompt") {
            in >> s.prompt;
        } else if (key == "ready") {
            in >> s.ready;
        } else if (key == "frames") {
            in >> s.frames;
        } else if (key == "longest_frame") {
            in >> s.longestFrame;
        } else if (key == "hwm_kb") {
            in >> s.hwmKB;
        } else if (key == "heap_kb") {
            in >> s.heapKB;
        } else if (key == "texture_kb") {
            in >> s.textureKB;
        }
    }
    s.ok = s.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!s.ok) s.error = "the main menu was not reached (child status " + std::to_string(status) + ")";
    return s;
}

bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool isAsset(const std::string& path) {
    return path.compare(0, std::strlen(MR_AUTHORED_ASSETS_DIR), MR_AUTHORED_ASSETS_DIR) == 0 ||
           path.compare(0, std::strlen(MR_GENERATED_ASSETS_DIR), MR_GENERATED_ASSETS_DIR) == 0;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct NamedBytes {
    std::string path;
    std::string bytes;
};

// The asset files one start-up read, by kind, with their bytes.
struct StartupFiles {
    bool ok = false;
    std::string error;
    std::vector<NamedBytes> pictures;   // .pvr.ccz and .png
    std::vector<NamedBytes> plists;     // atlas descriptions
    std::vector<NamedBytes> storeXml;   // layouts, parameters, texts
    std::vector<NamedBytes> otherData;  // armatures, fonts, animations: not XML
};

const StartupFiles& startupFiles() {
    static StartupFiles files = [] {
        StartupFiles f;
        const StartupSample s = runOneStartup(Way::kGame);
        f.ok = s.ok;
        f.error = s.error;
        for (const std::string& path : s.files) {
            if (!isAsset(path)) continue;
            NamedBytes file{path, readWhole(path)};
            if (endsWith(path, ".pvr.ccz") || endsWith(path, ".png"))
                f.pictures.push_back(std::move(file));
            else if (endsWith(path, ".plist"))
                f.plists.push_back(std::move(file));
            else if (endsWith(path, ".xml"))
                f.storeXml.push_back(std::move(file));
            else
                f.otherData.push_back(std::move(file));
        }
        return f;
    }();
    return files;
}

int64_t totalBytes(const std::vector<NamedBytes>& files) {
    int64_t n = 0;
    for (const NamedBytes& f : files) n += int64_t(f.bytes.size());
    return n;
}

bool skipUnlessFiles(benchmark::State& state) {
    const StartupFiles& f = startupFiles();
    if (!f.ok) state.SkipWithError(f.error.empty() ? "no start-up" : f.error.c_str());
    return !f.ok;
}

// ---- Whole start-ups ----

// Each iteration starts the game both ways, in turn (which goes first alternates), so that the
// two see the same machine. The iteration's time is the game's way.
void BM_StartupToMainMenu(benchmark::State& state) {
    StartupSample last, serial;
    long round = 0;
    for (auto _ : state) {
        if (round++ % 2 == 0) {
            last = runOneStartup(Way::kGame);
            serial = runOneStartup(Way::kSerial);
        } else {
            serial = runOneStartup(Way::kSerial);
            last = runOneStartup(Way::kGame);
        }
        if (!last.ok || !serial.ok) {
            state.SkipWithError((last.ok ? serial : last).error.c_str());
            return;
        }
        state.SetIterationTime(double(last.ready - last.spawnedAt) * 1e-9);
    }
    const double ms = 1e-6;
    state.counters["exec_ms"] = double(last.entered - last.spawnedAt) * ms;
    state.counters["launch_ms"] = double(last.launched - last.entered) * ms;
    state.counters["to_game_scene_ms"] = double(last.scene - last.launched) * ms;
    state.counters["to_prompt_ms"] = double(last.prompt - last.scene) * ms;
    state.counters["to_menu_ms"] = double(last.ready - last.prompt) * ms;
    state.counters["loading_frame_ms"] = double(last.longestFrame) * ms;
    state.counters["frames"] = double(last.frames);
    state.counters["peak_rss_MB"] = double(last.hwmKB) / 1024.0;
    state.counters["maxrss_MB"] = double(last.maxRssKB) / 1024.0;
    state.counters["files_read"] = double(last.files.size());
    state.counters["heap_MB"] = double(last.heapKB) / 1024.0;
    state.counters["textures_MB"] = double(last.textureKB) / 1024.0;
    state.counters["serial_ms"] = double(serial.ready - serial.spawnedAt) * ms;
    state.counters["serial_launch_ms"] = double(serial.launched - serial.entered) * ms;
    state.counters["serial_loading_frame_ms"] = double(serial.longestFrame) * ms;
}
BENCHMARK(BM_StartupToMainMenu)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

// ---- The desktop host: the process a player runs, with its Java VM ----

#ifdef MR_BENCH_HOST_BINARY
// The host, headless, taps the tap-to-continue prompt and quits at the idle main menu (its
// entrance finished); its peak resident memory (ru_maxrss) and wall time.
struct HostSample {
    bool ok = false;
    long maxRssKB = -1;
    double ms = 0;
};

// Each start runs on a data folder of its own, made empty for it and removed after: never the
// user's, and never one an earlier start has already filled. `window` opens the host's window
// (on the display the bench runs with) instead of running headless; its resident memory is then
// also read at the settled menu, just before it quits (`atMenuKB`).
struct HostRun {
    std::vector<std::string> jvmOptions;
    bool window = false;
};

HostSample runHostToMainMenu(const std::string& script, const HostRun& how, long* atMenuKB = nullptr) {
    HostSample h;
    const std::string dataDir = mrtest::makeTempDir("marblerush-bench-host");
    if (dataDir.empty()) return h;
    std::vector<std::string> args = {MR_BENCH_HOST_BINARY, "--mute", "--script", script, "--data-dir", dataDir};
    if (!how.window) args.push_back("--headless");
    for (const std::string& option : how.jvmOptions) args.insert(args.end(), {"--jvm-option", option});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int64_t start = nanosNow();
    const int spawned = posix_spawn(&pid, MR_BENCH_HOST_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        mrtest::removeTree(dataDir);
        return h;
    }
    int status = 0;
    rusage usage{};
    if (atMenuKB) {
        // Its resident size every 20 ms while it runs; the one read half a second before it ended
        // is the settled menu's (a window runs 60 frames a second: frame 420 of 450), before the
        // quit lets anything go.
        const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
        std::vector<std::pair<int64_t, long>> seen;
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            std::ifstream in(statusFile);
            for (std::string line; std::getline(in, line);)
                if (line.compare(0, 6, "VmRSS:") == 0) seen.emplace_back(nanosNow(), std::strtol(line.c_str() + 6, nullptr, 10));
            usleep(20000);
        }
        const int64_t menuAt = nanosNow() - 500'000'000;
        for (const auto& [at, kb] : seen)
            if (at <= menuAt) *atMenuKB = kb;
    } else {
        wait4(pid, &status, 0, &usage);
    }
    h.ms = double(nanosNow() - start) * 1e-6;
    h.maxRssKB = usage.ru_maxrss;
    h.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    mrtest::removeTree(dataDir);
    return h;
}

// Peak resident memory is measured from the first thing the binary does: a child's ru_maxrss
// also counts the memory its parent held when it was started (the kernel keeps the larger of the
// two across exec), so the host is started while this process is still small.
std::vector<HostSample>& hostSamples() {
    static std::vector<HostSample> samples;
    return samples;
}

// The Java VM's candidates beside the host's default (-Xint): C1 alone with one compiler thread
// and a small code cache, and the VM's default tiered compilers.
struct VmCandidate {
    const char* name;
    std::vector<std::string> options;
    std::vector<HostSample> samples;
};

std::vector<VmCandidate>& vmCandidates() {
    static std::vector<VmCandidate> candidates = {
        {"c1", {"-Xmixed", "-XX:TieredStopAtLevel=1", "-XX:CICompilerCount=1", "-XX:ReservedCodeCacheSize=8m"}, {}},
        {"tiered", {"-Xmixed"}, {}},
    };
    return candidates;
}

// The host in a window: its peak and its resident memory at the menu, when there is a display.
std::vector<HostSample>& windowSamples() {
    static std::vector<HostSample> samples;
    return samples;
}
std::vector<double>& windowAtMenuMB() {
    static std::vector<double> mb;
    return mb;
}

void measureHostFirst() {
    // The prompt takes taps from about frame 200; the menu is up at once and settled well
    // before frame 450.
    const std::string script = "/tmp/marblerush-bench-host-" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream out(script);
        out << "300 tap 568 320\n450 quit\n";
    }
    for (int i = 0; i < 5; ++i) hostSamples().push_back(runHostToMainMenu(script, HostRun{}));
    for (VmCandidate& c : vmCandidates())
        for (int i = 0; i < 3; ++i) c.samples.push_back(runHostToMainMenu(script, HostRun{c.options, false}));
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        for (int i = 0; i < 3; ++i) {
            long atMenu = -1;
            windowSamples().push_back(runHostToMainMenu(script, HostRun{{}, true}, &atMenu));
            if (windowSamples().back().ok && atMenu > 0) windowAtMenuMB().push_back(double(atMenu) / 1024.0);
        }
    }
    std::remove(script.c_str());
}
#endif

// ---- The data-file part: the XML the start-up read ----

// The stores a start-up fills (the texts are read later, on the first text a screen shows).
void dropStores() {
    TovaEditorConfig::destroyInstance();
    ParamHelper::destroyInstance();
}

void readStores() {
    TovaEditorConfig::getInstance();
    ParamHelper::getInstance()->initParam();
}

// Times `ours` and `reference` alternately in every iteration (which goes first alternates too),
// so that a busy or drifting machine weighs on both alike; `tidy` runs untimed after each side.
// Counters: the medians of both sides' times in milliseconds.
template <class Ours, class Reference, class Tidy>
void pairedRounds(benchmark::State& state, Ours ours, Reference reference, Tidy tidy) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursMs, referenceMs;
    auto timed = [](auto& side) {
        const Clock::time_point start = Clock::now();
        side();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        double a, b;
        if (oursMs.size() % 2 == 0) {
            a = timed(ours);
            tidy();
            b = timed(reference);
            tidy();
        } else {
            b = timed(reference);
            tidy();
            a = timed(ours);
            tidy();
        }
        oursMs.push_back(a);
        referenceMs.push_back(b);
        state.SetIterationTime((a + b) / 1000.0);
    }
    state.counters["ours_ms"] = bench::median(oursMs);
    state.counters["reference_ms"] = bench::median(referenceMs);
    state.counters["ours_worst_ms"] = oursMs.empty() ? 0 : *std::max_element(oursMs.begin(), oursMs.end());
    state.counters["reference_worst_ms"] =
        referenceMs.empty() ? 0 : *std::max_element(referenceMs.begin(), referenceMs.end());
}

// pugixml's bare parse of each file from disk: opened by its full path, sized, read in one read
// into a buffer kept from file to file, parsed in place with the library's default options into
// one document kept for every file; nothing is done with the tree.
class PugixmlReference {
public:
    bool parseFile(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        bool ok = fstat(fd, &st) == 0;
        const size_t size = ok ? size_t(st.st_size) : 0;
        if (buffer_.size() < size) buffer_.resize(size);
        ok = ok && read(fd, buffer_.data(), size) == ssize_t(size);
        close(fd);
        return ok && document_.load_buffer_inplace(buffer_.data(), size, pugi::parse_default, pugi::encoding_utf8);
    }

private:
    std::vector<char> buffer_;
    pugi::xml_document document_;
};

// The data-file part. Ours: the stores read their own files (layout description, layouts,
// parameters), and the atlas descriptions are read into their frames as the sprite frame cache
// does. The reference: pugixml's bare parse of the same files. Beside them, untimed in the ratio:
// the readers on expat alone as they were (the atlas descriptions into a value tree, then their
// frames from it: the earlier way), the same tree on the fast reader (the previous way) and
// expat with empty call-backs. All read the files from disk every time; dropping the records is
// not part of a start-up and is not timed.
// The passes counted by scripts/bench_instructions.sh (instructions per call, each side).
void readStartupFiles(const StartupFiles& f, std::vector<eng::AtlasDescription>& atlases) {
    readStores();
    for (size_t i = 0; i < f.plists.size(); ++i)
        benchmark::DoNotOptimize(eng::readAtlasDescriptionFile(f.plists[i].path, f.plists[i].path, atlases[i]));
}

// The atlas descriptions through the value tree, then their frames from it.
void readStartupFilesThroughTrees(const StartupFiles& f, std::vector<eng::AtlasDescription>& atlases) {
    readStores();
    for (size_t i = 0; i < f.plists.size(); ++i) {
        eng::PlistValue root;
        benchmark::DoNotOptimize(eng::parsePropertyListFile(f.plists[i].path, root) &&
                                 eng::readAtlasDescription(root, f.plists[i].path, atlases[i]));
    }
}

MR_BENCH_COUNTED void countedStartupReadersPass(const StartupFiles& f, std::vector<eng::AtlasDescription>& atlases) {
    readStartupFiles(f, atlases);
}

MR_BENCH_COUNTED void countedStartupExpatReadersPass(const StartupFiles& f,
                                                     std::vector<eng::AtlasDescription>& atlases) {
    eng::SaxParser::setExpatOnly(true);
    readStartupFilesThroughTrees(f, atlases);
    eng::SaxParser::setExpatOnly(false);
}

MR_BENCH_COUNTED void countedStartupTreeReadersPass(const StartupFiles& f,
                                                    std::vector<eng::AtlasDescription>& atlases) {
    readStartupFilesThroughTrees(f, atlases);
}

MR_BENCH_COUNTED void countedStartupPugixmlPass(const StartupFiles& f, PugixmlReference& pugixml) {
    for (const auto* group : {&f.storeXml, &f.plists})
        for (const NamedBytes& file : *group) benchmark::DoNotOptimize(pugixml.parseFile(file.path));
}

MR_BENCH_COUNTED void countedStartupSaxBarePass(const StartupFiles& f) {
    eng::ThreadSaxParser parser;
    parser->init("UTF-8");
    for (const auto* group : {&f.storeXml, &f.plists})
        for (const NamedBytes& file : *group) benchmark::DoNotOptimize(parser->parse(file.path));
}

void BM_StartupDataFiles(benchmark::State& state) {
    if (skipUnlessFiles(state)) return;
    const StartupFiles& f = startupFiles();
    eng::FileUtils::instance().setSearchPaths({MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR});
    std::vector<eng::AtlasDescription> atlases(f.plists.size());
    auto readers = [&] { countedStartupReadersPass(f, atlases); };
    PugixmlReference pugixml;
    auto reference = [&] { countedStartupPugixmlPass(f, pugixml); };
    auto tidy = [&] {
        dropStores();
        for (eng::AtlasDescription& atlas : atlases) atlas = eng::AtlasDescription();
    };
    tidy();
    pairedRounds(state, readers, reference, tidy);
    // The earlier readers, the previous ones and expat's floor, in rounds of their own with ours
    // timed again in each (first or last, alternating), so that each speed-up is taken within
    // one round and a machine that speeds up or slows down between rounds weighs on both sides.
    std::vector<double> expatReadersMs, treeReadersMs, expatMs, expatSpeedup, treeSpeedup;
    bench::ExpatReference expat;
    using Clock = std::chrono::steady_clock;
    auto timedPass = [&](auto pass) {
        const Clock::time_point start = Clock::now();
        pass();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        tidy();
        return ms;
    };
    for (int i = 0; i < 10; ++i) {
        const double oursFirst = i % 2 == 0 ? timedPass(readers) : 0;
        expatReadersMs.push_back(timedPass([&] { countedStartupExpatReadersPass(f, atlases); }));
        treeReadersMs.push_back(timedPass([&] { countedStartupTreeReadersPass(f, atlases); }));
        expatMs.push_back(timedPass([&] {
            for (const auto* group : {&f.storeXml, &f.plists})
                for (const NamedBytes& file : *group) benchmark::DoNotOptimize(expat.parseFile(file.path));
        }));
        const double ours = i % 2 == 0 ? oursFirst : timedPass(readers);
        expatSpeedup.push_back(expatReadersMs.back() / ours);
        treeSpeedup.push_back(treeReadersMs.back() / ours);
    }
    state.counters["tree_readers_ms"] = bench::median(treeReadersMs);
    state.counters["expat_readers_ms"] = bench::median(expatReadersMs);
    state.counters["expat_empty_ms"] = bench::median(expatMs);
    state.counters["expat_readers_speedup"] = bench::median(expatSpeedup);
    state.counters["tree_readers_speedup"] = bench::median(treeSpeedup);
    // The SAX reader's own share, without the readers' filing: every file through the thread's
    // parser with no delegate (read and scanned, no event reported), against pugixml's bare parse
    // in the same rounds, which goes first alternating.
    std::vector<double> bareMs, barePugixmlMs;
    auto bare = [&] { countedStartupSaxBarePass(f); };
    auto timedMs = [&](auto& side) {
        const Clock::time_point start = Clock::now();
        side();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (int i = 0; i < 20; ++i) {
        if (i % 2 == 0) {
            bareMs.push_back(timedMs(bare));
            barePugixmlMs.push_back(timedMs(reference));
        } else {
            barePugixmlMs.push_back(timedMs(reference));
            bareMs.push_back(timedMs(bare));
        }
    }
    state.counters["sax_bare_ms"] = bench::median(bareMs);
    state.counters["sax_bare_pugixml_ms"] = bench::median(barePugixmlMs);
    state.SetBytesProcessed(state.iterations() * (totalBytes(f.storeXml) + totalBytes(f.plists)));
    state.counters["xml_files"] = double(f.storeXml.size());
    state.counters["plists"] = double(f.plists.size());
}
BENCHMARK(BM_StartupDataFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

// ---- The atlas part: the pictures the start-up decoded ----

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The zlib stream of a picture and the size it inflates to: the CCZ body (its header states the
// length), or a PNG's IDAT chunks joined (filtered rows: one filter byte per row).
bool compressedStream(const std::string& bytes, std::string& stream, size_t& inflatedSize) {
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() > 16 && std::memcmp(d, "CCZ!", 4) == 0) {
        inflatedSize = bigEndian32(d + 12);
        stream.assign(bytes, 16, std::string::npos);
        return true;
    }
    if (bytes.size() < 33 || std::memcmp(d + 1, "PNG", 3) != 0) return false;
    const uint32_t width = bigEndian32(d + 16), height = bigEndian32(d + 20);
    const unsigned depth = d[24], colour = d[25];
    const unsigned channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    inflatedSize = size_t(height) * (1 + (size_t(width) * channels * depth + 7) / 8);
    if (d[28] != 0) inflatedSize += inflatedSize / 2;  // interlaced: the passes' extra filter bytes
    stream.clear();
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = bigEndian32(d + at);
        if (at + 12 + length > bytes.size()) return false;
        if (std::memcmp(d + at + 4, "IDAT", 4) == 0) stream.append(bytes, at + 8, length);
        at += 12 + length;
    }
    return !stream.empty();
}

// Keeps freed memory in the heap while it lives (no unmapping, no trimming), so that a round's
// pictures land in pages an earlier round touched: the warm figure.
class WarmHeap {
public:
    WarmHeap() {
        mallopt(M_MMAP_THRESHOLD, kMaxMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
    }
    ~WarmHeap() {
        mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
        mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
        malloc_trim(0);
    }
    WarmHeap(const WarmHeap&) = delete;
    WarmHeap& operator=(const WarmHeap&) = delete;

private:
    static constexpr int kMaxMmapThreshold = 32 << 20;  // glibc's largest on 64-bit
    static constexpr int kDefaultThreshold = 128 << 10;
};

// The atlas part. Ours: the game's image loader on every picture the start-up decoded. The
// reference: zlib inflating the same pictures' compressed streams into memory got the way the
// loader gets it (an atlas body: eng::freshPixelBuffer, with the same huge-page advice and the
// same zero-filling first touch; a PNG: a zero-filled buffer, as the PNG decoder's). Both keep
// every result until the round ends, as the texture cache keeps its textures; letting them go is
// not timed. Cold: fresh memory from the system every round. Warm: freed memory stays in the
// heap, so every round after the first writes into pages already touched.
void runAtlases(benchmark::State& state, bool warm) {
    if (skipUnlessFiles(state)) return;
    const StartupFiles& f = startupFiles();
    eng::setPVRImagesHavePremultipliedAlpha(false);
    struct Stream {
        std::string bytes;
        size_t inflatedSize = 0;
        bool atlas = false;
    };
    std::vector<Stream> streams;
    for (const NamedBytes& picture : f.pictures) {
        Stream s;
        s.atlas = endsWith(picture.path, ".pvr.ccz");
        if (compressedStream(picture.bytes, s.bytes, s.inflatedSize)) streams.push_back(std::move(s));
    }
    std::optional<WarmHeap> heap;
    if (warm) heap.emplace();
    long failed = 0;
    std::vector<eng::RefPtr<eng::Texture>> textures;
    auto ours = [&] {
        for (const NamedBytes& picture : f.pictures) {
            std::string error;
            eng::Texture* texture = eng::createTextureFromFileData(picture.bytes, picture.path, &error);
            failed += texture == nullptr;
            textures.emplace_back(texture);
        }
    };
    std::vector<std::vector<uint8_t>> inflated;
    // An atlas body into the memory the loader gets (the header's stated size), a PNG's IDAT
    // data into a zero-filled buffer; one call each, with one decompressor kept for the round.
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    auto reference = [&] {
        for (const Stream& s : streams) {
            inflated.push_back(s.atlas ? eng::freshPixelBuffer(s.inflatedSize) : std::vector<uint8_t>(s.inflatedSize));
            std::vector<uint8_t>& out = inflated.back();
            size_t produced = 0;
            failed += libdeflate_zlib_decompress(decompressor, s.bytes.data(), s.bytes.size(), out.data(), out.size(),
                                                 &produced) != LIBDEFLATE_SUCCESS;
        }
    };
    // zlib's inflate of the same streams (the earlier reference), printed beside it.
    auto zlibInflate = [&] {
        for (const Stream& s : streams) {
            inflated.push_back(s.atlas ? eng::freshPixelBuffer(s.inflatedSize) : std::vector<uint8_t>(s.inflatedSize));
            std::vector<uint8_t>& out = inflated.back();
            z_stream z{};
            inflateInit(&z);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.bytes.data()));
            z.avail_in = uInt(s.bytes.size());
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            failed += inflate(&z, Z_FINISH) != Z_STREAM_END;
            inflateEnd(&z);
        }
    };
    auto tidy = [&] {
        textures.clear();
        inflated.clear();
        eng::AutoreleasePool::instance().drain();
        textures.reserve(f.pictures.size());
        inflated.reserve(streams.size());
    };
    tidy();
    if (warm) {  // the first touch, untimed
        ours();
        reference();
        tidy();
    }
    pairedRounds(state, ours, reference, tidy);
    std::vector<double> zlibMs;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        zlibInflate();
        zlibMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        tidy();
    }
    state.counters["zlib_ms"] = bench::median(zlibMs);
    libdeflate_free_decompressor(decompressor);
    state.SetBytesProcessed(state.iterations() * totalBytes(f.pictures));
    state.counters["pictures"] = double(f.pictures.size());
    state.counters["streams"] = double(streams.size());
    state.counters["failed"] = double(failed);
}

void BM_StartupAtlases(benchmark::State& state) { runAtlases(state, false); }
BENCHMARK(BM_StartupAtlases)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_StartupAtlasesWarm(benchmark::State& state) { runAtlases(state, true); }
BENCHMARK(BM_StartupAtlasesWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

void summarise(const bench::Results& r) {
    const double ms = 1e-6;
    const std::string run = "BM_StartupToMainMenu";
    bench::printFigure("startup_to_main_menu", r.medianNs(run) * ms, "ms");
    bench::printFigure("startup_to_main_menu_in_process", r.medianCounter(run, "launch_ms") +
                                                              r.medianCounter(run, "to_game_scene_ms") +
                                                              r.medianCounter(run, "to_prompt_ms") +
                                                              r.medianCounter(run, "to_menu_ms"),
                       "ms");
    bench::printFigure("startup_frames", r.medianCounter(run, "frames"), "frames");
    bench::printFigure("startup_launch", r.medianCounter(run, "launch_ms"), "ms");
    bench::printFigure("startup_loading_frame", r.medianCounter(run, "loading_frame_ms"), "ms");
    // The earlier, serial start-up beside it: every picture decoded by zlib on the game thread,
    // every data file read by expat.
    bench::printFigure("startup_to_main_menu_serial", r.medianCounter(run, "serial_ms"), "ms");
    bench::printFigure("startup_launch_serial", r.medianCounter(run, "serial_launch_ms"), "ms");
    bench::printFigure("startup_loading_frame_serial", r.medianCounter(run, "serial_loading_frame_ms"), "ms");
    bench::printRatio("startup_to_main_menu_vs_serial", r.medianNs(run) * ms, r.medianCounter(run, "serial_ms"),
                      kStartupTarget, true);
    bench::printWorst("startup_to_main_menu_vs_serial", r.worstNs(run) * ms, r.worstCounter(run, "serial_ms"), "ms");
    bench::printRatio("startup_loading_frame_vs_serial", r.medianCounter(run, "loading_frame_ms"),
                      r.medianCounter(run, "serial_loading_frame_ms"), kStartupTarget, true);
    bench::printWorst("startup_loading_frame_vs_serial", r.worstCounter(run, "loading_frame_ms"),
                      r.worstCounter(run, "serial_loading_frame_ms"), "ms");
    const std::string files = "BM_StartupDataFiles";
    const double readers = r.medianCounter(files, "ours_ms");
    const double pugixml = r.medianCounter(files, "reference_ms");
    const double expatReaders = r.medianCounter(files, "expat_readers_ms");
    bench::printFigure("startup_datafiles_readers", readers, "ms");
    bench::printFigure("startup_datafiles_pugixml_bare", pugixml, "ms");
    bench::printFigure("startup_datafiles_expat_readers", expatReaders, "ms");
    bench::printFigure("startup_datafiles_expat_empty", r.medianCounter(files, "expat_empty_ms"), "ms");
    // The atlas descriptions through value trees on the fast reader (the previous way).
    bench::printFigure("startup_datafiles_tree_readers", r.medianCounter(files, "tree_readers_ms"), "ms");
    bench::printRatio("startup_datafiles_vs_pugixml", readers, pugixml, kDataFilesTarget, true);
    bench::printWorst("startup_datafiles_vs_pugixml", r.worstCounter(files, "ours_worst_ms"),
                      r.worstCounter(files, "reference_worst_ms"), "ms");
    // How many times faster than the expat-only readers (the earlier way), and than the trees on
    // the fast reader (the previous way): the medians of the ratios taken within each round.
    bench::printRatio("startup_datafiles_speedup_vs_expat_readers", r.medianCounter(files, "expat_readers_speedup"), 1.0,
                      kDataFilesSpeedup, false);
    bench::printFigure("startup_datafiles_speedup_vs_tree_readers", r.medianCounter(files, "tree_readers_speedup"), "x");
    // The reader alone, no filing, against the same reference in the same rounds (reported).
    const double bare = r.medianCounter(files, "sax_bare_ms"), barePugixml = r.medianCounter(files, "sax_bare_pugixml_ms");
    bench::printFigure("startup_datafiles_sax_reader_bare", bare, "ms");
    bench::printFigure("startup_datafiles_sax_reader_bare_vs_pugixml", barePugixml > 0 ? bare / barePugixml : 0, "x");
    for (const char* warmth : {"", "_warm"}) {
        const std::string atlases = std::string("BM_StartupAtlases") + (*warmth ? "Warm" : "");
        const double decoder = r.medianCounter(atlases, "ours_ms");
        const double libdeflate = r.medianCounter(atlases, "reference_ms");
        const std::string cold = *warmth ? warmth : "_cold";
        bench::printFigure("startup_atlases_decoder" + cold, decoder, "ms");
        bench::printFigure("startup_atlases_libdeflate" + cold, libdeflate, "ms");
        bench::printFigure("startup_atlases_zlib_inflate" + cold, r.medianCounter(atlases, "zlib_ms"), "ms");
        bench::printRatio("startup_atlases_vs_libdeflate" + cold, decoder, libdeflate, kAtlasesTarget, true);
        bench::printWorst("startup_atlases_vs_libdeflate" + cold, r.worstCounter(atlases, "ours_worst_ms"),
                          r.worstCounter(atlases, "reference_worst_ms"), "ms");
    }
    // The game's own process (no Java VM: the platform fake stands in), and its heap with the
    // textures' pixels in it.
    const double peak = r.medianCounter(run, "peak_rss_MB");
    bench::printFigure("native_peak_rss", peak, "MB");
    bench::printFigure("native_textures", r.medianCounter(run, "textures_MB"), "MB");
    bench::printFigure("native_peak_rss_worst", r.worstCounter(run, "peak_rss_MB"), "MB");
    if (r.ran(run))
        bench::printBound("native_heap_with_textures_mb", r.medianCounter(run, "heap_MB"), kNativeTargetMB, true);
    else
        std::printf("ratio native_heap_with_textures_mb: n/a (not measured)\n");
    std::vector<double> hostMB, hostMs;
#ifdef MR_BENCH_HOST_BINARY
    for (const HostSample& h : hostSamples()) {
        if (!h.ok) continue;
        hostMB.push_back(double(h.maxRssKB) / 1024.0);
        hostMs.push_back(h.ms);
    }
#endif
    if (!hostMB.empty()) {
        bench::printFigure("host_to_main_menu", bench::median(hostMs), "ms");
        bench::printBound("host_peak_rss_mb", bench::median(hostMB), kMemoryTargetMB, true);
        bench::printFigure("host_peak_rss_worst", *std::max_element(hostMB.begin(), hostMB.end()), "MB");
    } else {
        std::printf("ratio host_peak_rss_mb: n/a (not measured)\n");
    }
#ifdef MR_BENCH_HOST_BINARY
    for (const VmCandidate& c : vmCandidates()) {
        std::vector<double> mb;
        for (const HostSample& h : c.samples)
            if (h.ok) mb.push_back(double(h.maxRssKB) / 1024.0);
        if (!mb.empty()) bench::printFigure(std::string("host_peak_rss_vm_") + c.name, bench::median(mb), "MB");
    }
    std::vector<double> windowPeak;
    for (const HostSample& h : windowSamples())
        if (h.ok) windowPeak.push_back(double(h.maxRssKB) / 1024.0);
    if (!windowAtMenuMB().empty()) {
        bench::printFigure("host_window_peak_rss", bench::median(windowPeak), "MB");
        bench::printBound("host_window_rss_at_menu_mb", bench::median(windowAtMenuMB()), kWindowTargetMB, true);
    } else {
        std::printf("ratio host_window_rss_at_menu_mb: n/a (not measured)\n");
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        return runChild(std::atoi(argv[2]), std::strcmp(argv[3], "serial") == 0 ? Way::kSerial : Way::kGame);
#ifdef MR_BENCH_HOST_BINARY
    measureHostFirst();
#endif
    return bench::runInterleavedWithSummary(argc, argv, summarise);
}
#else
// Without the headless harness there is no way to boot the game here.
int main() {
    std::printf("ratio startup_atlases_vs_libdeflate_cold: n/a (not measured)\n");
    return 0;
}
#endif
