#pragma once
// The monkey run: the whole game booted headless as the app boots it, then a number of frames
// of random touches, random trips to the background and a platform answering at random; then
// everything outstanding is answered (or, by a silent platform, left to the facade's time-outs)
// and the game stepped until quiet, and the end checks run: no wait outstanding, and no wait up
// for longer than the time-outs of the requests it covers, nothing queued for the game thread or pending at the
// platform facade (every completion called),
// no event listener owned by a destroyed node, no screen or dialog off the scene still hearing
// events, the store reads back from disk. During the run the scene never shows two menus, HUDs
// or result screens for longer than a hand-over.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace monkey {

struct MonkeyOptions {
    long frames = 20000;
    uint64_t seed = 1;
    // How the platform treats requests: "random", or every one dropped before Java ("drop"),
    // failed ("fail") or never answered ("silent").
    std::string platform = "random";
};

struct MonkeyResult {
    std::vector<std::string> failures;  // one line per failed end check
    bool passed() const { return failures.empty(); }
};

// Runs the monkey, writing its seed first and its coverage figures and end checks to `out`.
MonkeyResult runMonkey(const MonkeyOptions& options, std::ostream& out);

}  // namespace monkey
