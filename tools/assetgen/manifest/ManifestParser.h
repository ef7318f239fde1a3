#pragma once
// Turns manifest lines into a checked Manifest; every problem is reported with its line.
#include "manifest/LineReader.h"
#include "manifest/Manifest.h"

namespace ag {

Manifest parseManifest(const std::vector<ManifestLine>& lines, Diagnostics& diag);

// Every file the manifest makes, relative to the output folder, in manifest order.
std::vector<std::string> outputPaths(const Manifest& m);

}  // namespace ag
