#include "desktop/host/ScriptPlayer.h"

namespace desktop {

using Kind = ScriptCommand::Kind;

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

eng::Vec2 ScriptPlayer::sidePoint(bool right, eng::Size size) {
    return eng::Vec2(size.width * (right ? 0.75f : 0.25f), size.height * 0.5f);
}

void ScriptPlayer::beforeFrame(uint64_t frame, HostActions& host) {
    for (eng::Vec2 p : tapsToEnd_) host.touch(eng::TouchPhase::Ended, p);
    tapsToEnd_.clear();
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
    for (; nextShot_ < commands_.size() && commands_[nextShot_].frame <= frame; ++nextShot_)
        if (commands_[nextShot_].kind == Kind::Screenshot) host.screenshot(commands_[nextShot_].text);
}

}  // namespace desktop
