/*
 * Runs the generator through the shell and collects what it prints, and reads files back as raw
 * bytes for comparison.
 */
#include "RunGenerator.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace agtest {

namespace {

// Single quotes stop the shell from interpreting the text. A quote inside closes the string, adds
// an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

}  // namespace

RunResult runGenerator(const std::vector<std::string>& args) {
    std::string cmd = quote(MR_ASSETGEN_EXE);
    for (const std::string& a : args) cmd += " " + quote(a);
    cmd += " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    int status = pclose(pipe);
    // A child ended by a signal has no exit code and gives -1, as does a failed popen.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> readTree(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        out[std::filesystem::relative(e.path(), dir).string()] = readFile(e.path().string());
    }
    return out;
}

}  // namespace agtest
