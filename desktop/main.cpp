// marblerush: the game on a PC. See --help.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/host/DesktopHost.h"
#include "desktop/host/HostOptions.h"
#include "desktop/host/HostPaths.h"

// A parse error is handled before help: it prints the reason and usage to stderr and returns 1,
// while help alone prints usage to stdout and returns 0. Otherwise the exit status is what the
// host's run returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::OptionsResult parsed = desktop::parseOptions(args);
    const std::string program = argc > 0 ? argv[0] : "marblerush";
    if (!parsed.ok) {
        std::fprintf(stderr, "marblerush: %s\n%s", parsed.error.c_str(), desktop::usageText(program).c_str());
        return 1;
    }
    if (parsed.options.help) {
        std::fputs(desktop::usageText(program).c_str(), stdout);
        return 0;
    }
    desktop::DesktopHost host(parsed.options, desktop::builtInPaths());
    return host.run();
}
