// monkey_run --frames N --seed S [--platform random|drop|fail|silent]: the monkey run and its
// end checks; exits non-zero when a check fails. A failed run replays with the same seed.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tests/monkey/MonkeyRun.h"

namespace {
int usage() {
    std::cerr << "usage: monkey_run [--frames N] [--seed S] [--platform random|drop|fail|silent]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    monkey::MonkeyOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        char* end = nullptr;
        const char* value = argv[++i];
        if (arg == "--frames") {
            options.frames = std::strtol(value, &end, 10);
            if (*end != '\0' || options.frames < 0) return usage();
        } else if (arg == "--seed") {
            options.seed = std::strtoull(value, &end, 10);
            if (*end != '\0') return usage();
        } else if (arg == "--platform") {
            options.platform = value;
        } else {
            return usage();
        }
    }
    return monkey::runMonkey(options, std::cout).passed() ? 0 : 1;
}
