#pragma once
// SIGTERM and SIGINT as a request to quit: the handler only notes the signal, and the host's loop
// ends as it does on "quit", so the game goes to the background and its store is flushed. A
// second signal of either kind ends the process at once, as it would without the handler.
namespace desktop {

class QuitSignals {
public:
    // Installs the handlers for the rest of the process.
    static void install();
    // The signal received since install(), or 0.
    static int received();
    static const char* name(int signal);
};

}  // namespace desktop
