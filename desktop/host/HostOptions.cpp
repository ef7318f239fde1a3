/*
 * Turns the command line into HostOptions with two tables: one of plain flags, one of options
 * whose handler checks and stores a value. The loop in parseOptions() splits each argument into
 * name and value, looks the name up and runs its entry, which writes straight into the result. The
 * first unknown name, lacking value or refused value ends the parse with an error text. The help
 * text is written by hand, so a change to a table or a limit needs the same change there.
 */
#include "desktop/host/HostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/textures/DecodedImage.h"

namespace desktop {

namespace {

// Takes decimal digits only, because strtoull alone would also accept spaces and signs and turn
// "-1" into a huge number. At most 19 characters, leading zeros included: the largest such number,
// 9999999999999999999, still fits in 64 bits. `out` is written even when it exceeds `max`, so
// callers pass a local and store it only on success.
bool parseUnsigned(const std::string& s, unsigned long long max, unsigned long long& out) {
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    errno = 0;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return errno == 0 && out <= max;
}

// Each side from 16 pixels up to the largest picture the engine makes, so that every frame of
// that size can also be a screenshot.
bool parseSize(const std::string& s, int& w, int& h) {
    // Splits at the first 'x': "1136x640" gives 1136 and 640, while "1136x640x2" leaves "640x2" as
    // the height, which is refused.
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    unsigned long long a = 0, b = 0;
    if (!parseUnsigned(s.substr(0, x), eng::kMaxImageSide, a) || !parseUnsigned(s.substr(x + 1), eng::kMaxImageSide, b))
        return false;
    if (a < 16 || b < 16) return false;
    // Written only once both sides have passed, so a refused size leaves the defaults whole.
    w = int(a);
    h = int(b);
    return true;
}

}  // namespace

// The handlers hold references to `r`, so the tables must not outlive this call. Options apply in
// the order given: a repeated single value replaces the earlier one, while --param and
// --jvm-option add to their lists. After an error the options hold whatever was stored up to then,
// so `ok` has to be checked before they are used.
OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult r;
    HostOptions& o = r.options;
    using Flag = std::function<void()>;
    using Valued = std::function<bool(const std::string&)>;
    // Some flags switch on what they depend on: --pay-credits also sets autoplay, and
    // --trace-platform and --trace-store also set trace.
    const std::map<std::string, Flag> flags = {
        {"--help", [&] { o.help = true; }},
        {"-h", [&] { o.help = true; }},
        {"--headless", [&] { o.headless = true; }},
        {"--autoplay", [&] { o.autoplay = true; }},
        {"--pay-credits", [&] { o.autoplay = o.payCredits = true; }},
        {"--trace", [&] { o.trace = true; }},
        {"--trace-platform", [&] { o.trace = o.tracePlatform = true; }},
        {"--trace-store", [&] { o.trace = o.traceStore = true; }},
        {"--mute", [&] { o.mute = true; }},
    };
    // A handler returns false to refuse its value; the loop below then writes the error, so
    // handlers need no texts of their own.
    const std::map<std::string, Valued> valued = {
        {"--size", [&](const std::string& v) { return parseSize(v, o.width, o.height); }},
        {"--renderer",
         [&](const std::string& v) {
             // Stored before it is judged, as in several handlers below; a refused value stays in
             // the options, but the result is then marked as failed.
             o.renderer = v;
             return v == "software" || v == "gles";
         }},
        {"--lang",
         [&](const std::string& v) {
             o.language = v;
             return v == "en" || v == "zh";
         }},
        {"--seed",
         [&](const std::string& v) {
             unsigned long long n = 0;
             // The limit is 2147483647, which fits a long even where that has 32 bits.
             if (!parseUnsigned(v, 0x7fffffffULL, n)) return false;
             o.seed = long(n);
             return true;
         }},
        {"--frames",
         [&](const std::string& v) {
             unsigned long long n = 0;
             // Zero is refused, as a session steps at least one frame. The upper limit of 2^40
             // frames is about 580 years at 60 Hz.
             if (!parseUnsigned(v, 1ULL << 40, n) || n == 0) return false;
             o.frames = n;
             return true;
         }},
        {"--script",
         [&](const std::string& v) {
             // Only emptiness is checked here; the file is not opened yet.
             o.scriptFile = v;
             return !v.empty();
         }},
        {"--runs",
         [&](const std::string& v) {
             unsigned long long n = 0;
             // From 1 to 100000, so the cast to int cannot overflow.
             if (!parseUnsigned(v, 100000, n) || n == 0) return false;
             o.runs = int(n);
             o.autoplay = true;
             return true;
         }},
        {"--fall-at",
         [&](const std::string& v) {
             unsigned long long n = 0;
             // Zero is refused because 0 in `fallAt` stands for never falling.
             if (!parseUnsigned(v, 99999, n) || n == 0) return false;
             o.fallAt = int(n);
             o.autoplay = true;
             return true;
         }},
        {"--gallery",
         [&](const std::string& v) {
             o.galleryDir = v;
             return !v.empty();
         }},
        {"--data-dir",
         [&](const std::string& v) {
             // "--data-dir=" is refused rather than read as a request for the default folder,
             // which is what an empty `dataDir` means.
             o.dataDir = v;
             return !v.empty();
         }},
        {"--jvm-option",
         [&](const std::string& v) {
             // Handed to the VM as it is; the VM refuses what it does not know when it starts.
             if (v.empty() || v[0] != '-') return false;
             // The order is kept, since the last option of a kind wins.
             o.jvmOptions.push_back(v);
             return true;
         }},
        {"--platform-scenario",
         [&](const std::string& v) {
             // Whether the name is a scenario is the Java side's to say, when the activity starts.
             o.platformScenario = v;
             // Checks the spelling only: "rewards-both" passes, "Rewards" or "a b" does not.
             return !v.empty() && v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
         }},
        {"--param",
         [&](const std::string& v) {
             // The ID ends at the first '=' and must not be empty: "s_scoreUpperLimit=30" gives
             // that ID and "30". Whether such an ID exists is not checked here.
             const size_t eq = v.find('=');
             if (eq == 0 || eq == std::string::npos) return false;
             const std::string number = v.substr(eq + 1);
             errno = 0;
             char* end = nullptr;
             const float value = std::strtof(number.c_str(), &end);
             // The number must use up the whole text, so "30x" fails. A value too large for a
             // float, such as 1e50, sets errno, and "inf" and "nan", which strtof accepts, fall to
             // the isfinite test.
             if (number.empty() || errno != 0 || end != number.c_str() + number.size() || !std::isfinite(value))
                 return false;
             // A repeated ID is kept as a second entry, in command-line order.
             o.params.emplace_back(v.substr(0, eq), value);
             return true;
         }},
        {"--output-dir",
         [&](const std::string& v) {
             o.outputDir = v;
             return !v.empty();
         }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        const size_t eq = name.find('=');
        // Only names starting with "--" are split, at the first '=', so
        // "--param=s_scoreUpperLimit=30" leaves "s_scoreUpperLimit=30" whole as the value. "-h=1"
        // stays in one piece and ends up as unknown.
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // A flag given a value, such as "--mute=1", is not taken here; it finds no entry among the
        // valued options either and is reported as unknown.
        if (auto f = flags.find(name); f != flags.end() && !hasValue) {
            f->second();
            continue;
        }
        auto v = valued.find(name);
        if (v == valued.end()) {
            r.ok = false;
            r.error = "unknown option '" + args[i] + "'";
            return r;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                r.ok = false;
                r.error = name + " needs a value";
                return r;
            }
            // Takes the next argument whatever it looks like and steps over it. This lets
            // "--jvm-option -Xmixed" work, but "--script --mute" makes "--mute" the file name and
            // leaves the sound on.
            value = args[++i];
        }
        if (!v->second(value)) {
            r.ok = false;
            r.error = "bad value '" + value + "' for " + name;
            return r;
        }
    }
    return r;
}

std::string usageText(const std::string& program) {
    // Only the program name and the largest side are filled in; the other defaults and ranges are
    // plain text that must be kept equal to HostOptions and the handlers above. The exit codes
    // listed at the end mirror the constants in DesktopHost.h.
    return "Usage: " + program + " [options]\n"
           "Runs MarbleRush on the desktop: a window, or off-screen with --headless.\n"
           "\n"
           "  --headless          no window; frames of 1/60 s as fast as possible, drawn only for screenshots\n"
           "  --size WxH          frame size in pixels, each side 16 to " + std::to_string(eng::kMaxImageSide) +
           " (default 1136x640)\n"
           "  --lang en|zh        the device language the platform reports (default en)\n"
           "  --seed N            replaces the start-up seed of the random generator\n"
           "  --frames N          stop after N frames\n"
           "  --script FILE       scripted input, one '<frame> <command> [args]' per line ('#' comments):\n"
           "                        tap X Y | down X Y | move X Y | up X Y   (design points, origin bottom-left)\n"
           "                        left | right | background | foreground | screenshot FILE.png\n"
           "                        push TYPE [VALUE] | quit\n"
           "                      '@menu', '@run' or '@result' (with '+N' frames) in place of the frame: once\n"
           "                      the menu, a run or the result screen first stands ready\n"
           "  --autoplay          plays by itself: jumps as soon as it can, declines revives\n"
           "  --runs N            automatic runs before quitting (implies --autoplay; default 1)\n"
           "  --pay-credits       the automatic player pays for a revive with platform credits (signing in when\n"
           "                      the offer asks) instead of declining it; implies --autoplay\n"
           "  --fall-at SCORE     the automatic player jumps into the first gap once a run's score reaches SCORE,\n"
           "                      once a run (the fall brings the revive offer); implies --autoplay\n"
           "  --trace             '<frame> <event> <values...>' lines on stdout\n"
           "  --trace-platform    with --trace, also 'call <JavaMethod> <arguments...>' lines\n"
           "  --trace-store       with --trace, also the store's snapshots and writes: 'store <key> <stored text>'\n"
           "                      (or 'store-erase <key>') for each key a snapshot changes, then\n"
           "                      'store-snapshot <n>' when it goes to the writer thread; 'stored <n>' or\n"
           "                      'store-failed <n>' after each write (with the frame of snapshot n);\n"
           "                      'store-durable <n>' when a durable flush returns; spaces, '%' and bytes\n"
           "                      outside printable ASCII as %XX. The trace shows 'background' and 'foreground' too\n"
           "  --gallery DIR       renders every screen state in both languages at 4:3, 16:9 and 19.5:9 into DIR,\n"
           "                      with the layout check's findings in DIR/layout-check.txt, then exits; its\n"
           "                      store is a throw-away folder, never the data folder\n"
           "  --data-dir DIR      the writable folder, relative to the current one or absolute (default\n"
           "                      $XDG_DATA_HOME/marblerush, else ~/.local/share/marblerush, else ./marblerush-data).\n"
           "                      One host at a time: a second host on a folder in use says so and exits with 3\n"
           "  --output-dir DIR    folder that screenshot files are written below (default .)\n"
           "  --platform-scenario NAME  how the simulated platform answers rankings and rewards and ends\n"
           "                      videos, e.g. rewards-both, weekly-long, failures, video-closed (the\n"
           "                      table is in desktop/README.md)\n"
           "  --param ID=VALUE    sets a tuning value before launch (repeatable), e.g. s_scoreUpperLimit=30\n"
           "  --jvm-option OPT    an option for the Java VM after the host's own (repeatable; the last of a kind\n"
           "                      wins), e.g. --jvm-option -Xmixed for the VM's compilers\n"
           "  --renderer software|gles  what draws the window, screenshots and the gallery: the engine's\n"
           "                      software renderer (through SDL in the window; the default) or OpenGL ES 2.0\n"
           "                      (an SDL OpenGL ES window; headless, EGL with no window)\n"
           "  --mute              no sound (headless runs are always silent)\n"
           "  --help              this text\n"
           "\n"
           "Keys in the window: left arrow, Z or Space small jump; right arrow or X large jump;\n"
           "  Enter the screen's main button (continue, start, play again, the guide's OK, close a dialog\n"
           "  over the result); B background, F foreground, P tuning panel, N push notice, Esc quit.\n"
           "  The left mouse button is the finger.\n"
           "\n"
           "SIGTERM and SIGINT quit as Esc does (a second one ends the program at once).\n"
           "\n"
           "Exit status: 0 done; 1 bad command line or script; 2 could not start, or a screenshot failed;\n"
           "3 the data folder is in use by another host; 4 the progress could not be saved (at the end,\n"
           "or the store or the folder's lock cannot be used); 5 saved, but stored progress did not decode\n"
           "(kept aside in the store).\n";
}

}  // namespace desktop
