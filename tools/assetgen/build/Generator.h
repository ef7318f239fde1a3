#pragma once
// Runs a whole manifest: builds every asset (in parallel) and writes what changed.
#include <string>
#include <vector>

namespace ag {

constexpr const char* kDefaultCaptionFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct GeneratorOptions {
    std::string manifestPath;
    std::string outDir;
    std::string captionFont = kDefaultCaptionFont;
    int threads = 0;  // 0: one per core, at most 4
};

struct GeneratorReport {
    bool ok = false;
    std::vector<std::string> messages;  // errors and warnings, in manifest order
    int files = 0, written = 0;
};

GeneratorReport runGenerator(const GeneratorOptions& options);

}  // namespace ag
