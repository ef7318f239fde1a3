/*
 * Parses a manifest, builds its assets on several threads and then writes the files from the
 * calling thread. Manifest errors stop the run before anything is built. Later errors only make
 * the report not ok: the remaining results are still written.
 */
#include "build/Generator.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "build/AssetJobs.h"
#include "io/OutputWriter.h"
#include "manifest/ManifestParser.h"

namespace ag {
namespace {

// Lets a manifest without captions run without loading the caption font.
bool anyCaption(const Manifest& m) {
    for (const PictureEntry& p : m.pictures)
        if (!p.look.text.empty()) return true;
    for (const AtlasEntry& a : m.atlases)
        for (const FrameEntry& f : a.frames)
            if (!f.look.text.empty()) return true;
    return false;
}

std::vector<JobResult> runJobs(const std::vector<AssetJob>& jobs, int threads) {
    std::vector<JobResult> results(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic counter gives each index to one worker, which fills only its own slot. No
        // lock is needed, and results keep the job order however threads interleave.
        for (size_t i = next++; i < jobs.size(); i = next++) results[i] = jobs[i]();
    };
    // hardware_concurrency may return 0, which counts as one core here. An explicit thread count
    // is not capped at 4, only at the number of jobs.
    int count = threads > 0 ? threads : static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    count = std::min<int>(count, static_cast<int>(std::max<size_t>(1, jobs.size())));
    std::vector<std::thread> pool;
    // Starts one thread fewer than the count because the calling thread works too.
    for (int t = 1; t < count; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    return results;
}

}  // namespace

GeneratorReport runGenerator(const GeneratorOptions& options) {
    GeneratorReport report;
    Diagnostics diag;
    Manifest manifest = parseManifest(readManifest(options.manifestPath, diag), diag);
    report.messages = diag.messages();
    if (diag.hasErrors()) return report;

    CaptionFont font;
    if (anyCaption(manifest)) {
        std::string error;
        if (!font.load(options.captionFont, error))
            report.messages.push_back("warning: " + error + "; captions are left out");
    }
    std::vector<JobResult> results = runJobs(makeJobs(manifest, font), options.threads);

    bool ok = true;
    for (JobResult& r : results) {
        report.messages.insert(report.messages.end(), r.errors.begin(), r.errors.end());
        report.messages.insert(report.messages.end(), r.warnings.begin(), r.warnings.end());
        ok = ok && r.errors.empty();
        for (const OutputFile& f : r.files) {
            std::string error;
            WriteResult w = writeIfChanged(options.outDir + "/" + f.path, f.bytes, error);
            // Counts unchanged and failed files as well.
            ++report.files;
            if (w == WriteResult::Written) ++report.written;
            if (w == WriteResult::Failed) {
                report.messages.push_back("error: " + error);
                ok = false;
            }
        }
    }
    report.ok = ok;
    return report;
}

}  // namespace ag
