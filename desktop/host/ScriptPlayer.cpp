/*
 * Feeds script commands to the host as frames go by. Numbered commands wait in one sorted list and
 * moment commands in another, moving into the first when the host shows their moment. The caller
 * runs beforeFrame, steps the frame, then runs afterFrame with the same number. Each has its own
 * cursor over the sorted list, because screenshots must wait until the frame has been stepped.
 */
#include "desktop/host/ScriptPlayer.h"

#include <algorithm>

namespace desktop {

using Kind = ScriptCommand::Kind;

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) {
    // Relies on the numbered commands arriving already sorted, as parseScript leaves them.
    for (ScriptCommand& c : commands) (c.moment.empty() ? commands_ : moments_).push_back(std::move(c));
}

void ScriptPlayer::scheduleMoments(uint64_t frame, const HostActions& host) {
    for (auto it = moments_.begin(); it != moments_.end();) {
        if (!host.showsMoment(it->moment)) {
            ++it;
            continue;
        }
        ScriptCommand c = std::move(*it);
        it = moments_.erase(it);
        // The offset becomes an absolute frame: "@run+30" first seen at frame 100 is due at 130.
        c.frame += frame;
        c.moment.clear();
        // After everything of its frame already there; nothing before next_ is due this late.
        auto at = std::upper_bound(commands_.begin() + std::ptrdiff_t(next_), commands_.end(), c.frame,
                                   [](uint64_t f, const ScriptCommand& other) { return f < other.frame; });
        commands_.insert(at, std::move(c));
    }
}

eng::Vec2 ScriptPlayer::sidePoint(bool right, eng::Size size) {
    return eng::Vec2(size.width * (right ? 0.75f : 0.25f), size.height * 0.5f);
}

void ScriptPlayer::beforeFrame(uint64_t frame, HostActions& host) {
    // Taps begun last frame end before anything new starts, so a tap on each of two successive
    // frames gives two separate touches.
    for (eng::Vec2 p : tapsToEnd_) host.touch(eng::TouchPhase::Ended, p);
    tapsToEnd_.clear();
    scheduleMoments(frame, host);
    for (; next_ < commands_.size() && commands_[next_].frame <= frame; ++next_) {
        const ScriptCommand& c = commands_[next_];
        switch (c.kind) {
            case Kind::Tap:
            case Kind::Left:
            case Kind::Right: {
                const eng::Vec2 p = c.kind == Kind::Tap ? c.point : sidePoint(c.kind == Kind::Right, host.visibleSize());
                host.touch(eng::TouchPhase::Began, p);
                tapsToEnd_.push_back(p);
                break;
            }
            case Kind::Down: host.touch(eng::TouchPhase::Began, c.point); break;
            case Kind::Move: host.touch(eng::TouchPhase::Moved, c.point); break;
            case Kind::Up: host.touch(eng::TouchPhase::Ended, c.point); break;
            case Kind::Background: host.background(); break;
            case Kind::Foreground: host.foreground(); break;
            case Kind::Push: host.push(c.text, c.value); break;
            case Kind::Quit: host.quit(); break;
            case Kind::Screenshot: break;  // after the frame
        }
    }
}

void ScriptPlayer::afterFrame(uint64_t frame, HostActions& host) {
    // Both cursors have passed the same frames by the end of a frame, so a command inserted later
    // lands ahead of neither.
    for (; nextShot_ < commands_.size() && commands_[nextShot_].frame <= frame; ++nextShot_)
        if (commands_[nextShot_].kind == Kind::Screenshot) host.screenshot(commands_[nextShot_].text);
}

}  // namespace desktop
