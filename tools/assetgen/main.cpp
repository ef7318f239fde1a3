// assetgen MANIFEST OUTDIR: builds the game's generated assets from the manifest.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "build/Generator.h"

namespace {

// Returns 2 so that main can pass it on as the exit status for a bad command line; 1 stands for a
// failed run and 0 for success.
int usage() {
    std::fprintf(stderr,
                 "usage: assetgen [--font FILE] [--jobs N] [--quiet] MANIFEST OUTDIR\n"
                 "  --font FILE  caption font (default %s)\n"
                 "  --jobs N     worker threads (default: one per core, at most 4)\n",
                 ag::kDefaultCaptionFont);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ag::GeneratorOptions options;
    bool quiet = false;
    std::string positional[2];
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Without a following value the i + 1 test fails, and the option drops to the '-' branch
        // below and prints the usage.
        if (a == "--font" && i + 1 < argc) {
            options.captionFont = argv[++i];
        } else if (a == "--jobs" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, and the range check of 1 to 64 then
            // rejects it.
            options.threads = std::atoi(argv[++i]);
            if (options.threads < 1 || options.threads > 64) return usage();
        } else if (a == "--quiet") {
            quiet = true;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (count < 2) {
            positional[count++] = a;
        } else {
            return usage();
        }
    }
    if (count != 2) return usage();
    options.manifestPath = positional[0];
    options.outDir = positional[1];
    ag::GeneratorReport report = ag::runGenerator(options);
    // Messages go to stderr after a successful run too, and --quiet does not silence them; it only
    // drops the summary line.
    for (const std::string& m : report.messages) std::fprintf(stderr, "%s\n", m.c_str());
    if (!report.ok) {
        std::fprintf(stderr, "assetgen: failed\n");
        return 1;
    }
    if (!quiet) std::printf("assetgen: %d files, %d rewritten\n", report.files, report.written);
    return 0;
}
