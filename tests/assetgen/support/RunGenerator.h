#pragma once
// Runs the built generator program and captures its exit code and messages.
#include <map>
#include <string>
#include <vector>

namespace agtest {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult runGenerator(const std::vector<std::string>& args);

// Every regular file below `dir`, keyed by its path relative to `dir`, with its bytes.
std::map<std::string, std::string> readTree(const std::string& dir);
std::string readFile(const std::string& path);

}  // namespace agtest
