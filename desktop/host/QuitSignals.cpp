#include "desktop/host/QuitSignals.h"

#include <csignal>
#include <cstring>

namespace desktop {

namespace {

volatile std::sig_atomic_t g_received = 0;

void note(int signal) {
    g_received = signal;
    // The next one of either kind does what it would without the host.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void QuitSignals::install() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // not restarted: a blocking call returns at once
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

int QuitSignals::received() { return g_received; }

const char* QuitSignals::name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "a signal";
    }
}

}  // namespace desktop
