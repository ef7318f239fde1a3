#pragma once
// One job per manifest entry; a job turns the entry into finished file contents.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "manifest/Manifest.h"
#include "raster/Caption.h"

namespace ag {

struct OutputFile {
    std::string path;  // relative to the output folder
    std::vector<uint8_t> bytes;
};

struct JobResult {
    std::vector<OutputFile> files;
    std::vector<std::string> errors, warnings;
};

using AssetJob = std::function<JobResult()>;

// `font` must outlive the jobs; it may be unloaded.
std::vector<AssetJob> makeJobs(const Manifest& m, CaptionFont& font);

}  // namespace ag
