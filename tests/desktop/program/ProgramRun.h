#pragma once
// Runs the marblerush program as a child process and collects what it printed.
#include <string>
#include <vector>

namespace desktoptest {

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;
};

// `args` after the program name; `unsetEnv` names variables the child does not get; `workDir`,
// when given, is the child's current folder.
ProgramRun runProgram(const std::vector<std::string>& args, const std::vector<std::string>& unsetEnv = {},
                      const std::string& workDir = "");

// As runProgram, sending `signal` once `waitFor` shows in the program's standard output.
ProgramRun runProgramSignalled(const std::vector<std::string>& args, const std::string& waitFor, int signal,
                               const std::vector<std::string>& unsetEnv = {}, const std::string& workDir = "");

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

// Width and height from a PNG file's header; {0, 0} when it is not one.
std::pair<int, int> pngSize(const std::string& path);

}  // namespace desktoptest
