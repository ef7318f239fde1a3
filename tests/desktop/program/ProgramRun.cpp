/*
 * Runs the marblerush program as a child process and hands back its exit code and everything it
 * wrote. Arguments and a filtered copy of the environment go in through posix_spawn; standard
 * output and error go to files in a temporary folder, which are read once the child has been
 * reaped and then removed with it. The remaining functions read and write whole files and pick
 * results out of them.
 */
#include "tests/desktop/program/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <fstream>
#include <sstream>

#include "testing/Harness.h"

extern char** environ;

namespace desktoptest {

// A newline at the end adds no empty last line, and empty output gives no lines, so check for that
// before using back().
std::vector<std::string> ProgramRun::outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Gives {0, 0} for a missing, short or non-PNG file. Width and height are big-endian at bytes 16
// and 20, hence the minimum of 24 bytes: 00 00 02 38 reads as 2 * 256 + 56 = 568.
std::pair<int, int> pngSize(const std::string& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t at) {
        return int((uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) | (uint8_t(bytes[at + 2]) << 8) |
                   uint8_t(bytes[at + 3]));
    };
    return {be(16), be(20)};
}

ProgramRun runProgram(const std::vector<std::string>& args, const std::vector<std::string>& unsetEnv,
                      const std::string& workDir) {
    return runProgramSignalled(args, "", 0, unsetEnv, workDir);
}

ProgramRun runProgramSignalled(const std::vector<std::string>& args, const std::string& waitFor, int signal,
                               const std::vector<std::string>& unsetEnv, const std::string& workDir) {
    ProgramRun run;
    const std::string dir = mrtest::makeTempDir("marblerush-run");
    const std::string outPath = dir + "/out", errPath = dir + "/err";
    std::vector<std::string> argv = {MR_MARBLERUSH_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers reach into the strings of argv, which must stay unchanged until the spawn.
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool drop = false;
        // The "=" makes the whole name match: "DISPLAY" drops "DISPLAY=:0" but keeps
        // "WAYLAND_DISPLAY=...".
        for (const std::string& name : unsetEnv) drop |= entry.rfind(name + "=", 0) == 0;
        if (!drop) env.push_back(entry);
    }
    std::vector<char*> cenv;
    for (std::string& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&files, workDir.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, cargv[0], &files, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned == 0) {
        int status = 0;
        bool reaped = false;
        if (signal != 0) {
            // Until the text shows in its output (or it ends, or a minute passes).
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!reaped && readFile(outPath).find(waitFor) == std::string::npos &&
                   std::chrono::steady_clock::now() < giveUp) {
                // WNOHANG returns 0 while the child still runs, so the loop goes on polling.
                reaped = waitpid(pid, &status, WNOHANG) == pid;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // A reaped child's pid may already belong to another process, so it gets no signal.
            if (!reaped) ::kill(pid, signal);
        }
        while (!reaped && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal leaves exitCode at its initial value.
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    } else {
        // posix_spawn returns its error number instead of setting errno.
        run.err = std::string("spawn failed: ") + std::strerror(spawned);
    }
    run.out = readFile(outPath);
    run.err += readFile(errPath);
    mrtest::removeTree(dir);
    return run;
}

}  // namespace desktoptest
