#pragma once
// Plays a parsed input script into the host, frame by frame.
#include <cstdint>
#include <vector>

#include "desktop/host/HostActions.h"
#include "desktop/host/InputScript.h"

namespace desktop {

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);

    // Applies what is due just before frame `frame` is stepped: the ends of the taps begun in
    // the frame before, then the commands written for this frame, in order. Commands of a
    // moment get their frame once the host first shows it.
    void beforeFrame(uint64_t frame, HostActions& host);
    // Screenshots written for this frame, taken once it has been stepped.
    void afterFrame(uint64_t frame, HostActions& host);
    bool finished() const { return next_ >= commands_.size() && tapsToEnd_.empty() && moments_.empty(); }

    // Where a "left" or "right" tap lands on a visible area of `size`.
    static eng::Vec2 sidePoint(bool right, eng::Size size);

private:
    void scheduleMoments(uint64_t frame, const HostActions& host);

    std::vector<ScriptCommand> commands_;
    std::vector<ScriptCommand> moments_;  // waiting for their moment, in written order
    size_t next_ = 0;
    size_t nextShot_ = 0;
    std::vector<eng::Vec2> tapsToEnd_;
};

}  // namespace desktop
