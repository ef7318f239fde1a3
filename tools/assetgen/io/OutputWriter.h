#pragma once
// Writes generated files into the output folder, touching only files whose bytes changed.
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

enum class WriteResult { Written, Unchanged, Failed };

// Creates missing folders; writes through a temporary file and a rename so a reader never sees
// half a file.
WriteResult writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace ag
