#pragma once
// The desktop host's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

struct HostOptions {
    bool help = false;
    bool headless = false;
    int width = 1136, height = 640;   // window or off-screen frame, pixels
    std::string language = "en";      // what the simulated platform reports: "en" or "zh"
    std::optional<long> seed;         // replaces the start-up seed of the random generator
    std::optional<uint64_t> frames;   // stop after this many frames
    std::string scriptFile;
    bool autoplay = false;
    int runs = 1;                     // automatic runs before quitting
    bool payCredits = false;          // the automatic player pays for revives with credits
    int fallAt = 0;                   // the automatic player falls once a run's score reaches this; 0 never
    bool trace = false;
    bool tracePlatform = false;       // also "call ..." lines for calls into Java
    bool traceStore = false;          // also "store ..." lines for every write of the store file
    std::string galleryDir;           // render every layout and exit
    std::string dataDir;              // writable folder; "" = the per-user default
    std::string outputDir = ".";      // where screenshots go
    bool mute = false;
    std::string renderer = "software"; // what draws the window and the pictures: "software" or "gles"
    std::string platformScenario;     // how the platform answers rankings and rewards; "" = platform.properties
    std::vector<std::pair<std::string, float>> params;  // tuning values set before launch
    std::vector<std::string> jvmOptions;  // options for the Java VM, after the host's own (the last one wins)
};

struct OptionsResult {
    bool ok = true;
    std::string error;
    HostOptions options;
};

OptionsResult parseOptions(const std::vector<std::string>& args);
std::string usageText(const std::string& program);

}  // namespace desktop
