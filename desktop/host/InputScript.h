#pragma once
// Scripted input for the desktop host: one command per line, "<frame> <command> [arguments]",
// "#" starts a comment, blank lines are skipped. Commands of frame N are applied just before
// frame N is stepped (the first frame is 1).
//
//   <frame> tap <x> <y>            touch begins at that frame and ends at the next
//   <frame> down|move|up <x> <y>   one touch phase
//   <frame> left | right           a tap at 1/4 or 3/4 of the visible width, mid-height
//   <frame> background | foreground
//   <frame> screenshot <file.png>  a picture of that frame, inside the output folder
//   <frame> push <type> [value]    the platform delivers a push notice
//   <frame> quit
// Points are design points, origin bottom-left. In place of a frame number, "@<moment>[+N]"
// applies the command N frames (default 0) after that moment first comes: "@menu" the main
// menu ready for its start button with the run behind it standing, "@run" a run in front (its
// HUD up, no guide over it), "@result" the result screen ready for play-again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace desktop {

struct ScriptCommand {
    enum class Kind { Tap, Down, Move, Up, Left, Right, Background, Foreground, Screenshot, Push, Quit };
    uint64_t frame = 0;  // for a command of a moment: the frames after it
    std::string moment;  // "" for a command of a frame number
    Kind kind = Kind::Quit;
    eng::Vec2 point;    // tap, down, move, up
    std::string text;   // screenshot file, push type
    std::string value;  // push value
    int line = 0;       // where it was written
};

struct ScriptParseResult {
    bool ok = true;
    std::vector<ScriptCommand> commands;  // in frame order, written order within a frame; moments' last
    int errorLine = 0;
    std::string reason;
    std::string error;  // "line <n>: <reason>"
};

ScriptParseResult parseScript(const std::string& text);

// A larger script is refused.
constexpr size_t kMaxScriptBytes = 16u << 20;

// The text of the script file at `path`: a regular file of at most kMaxScriptBytes (a folder,
// a FIFO or a device is refused without waiting on it). False, with `reason` set ("it is a
// folder", "not a regular file", "no such file", ...), when it cannot be read.
bool readScriptFile(const std::string& path, std::string& text, std::string& reason);

// A screenshot name is a relative path below the output folder: not absolute, no "." or ".."
// part, ends in ".png".
bool isSafeShotName(const std::string& name);

const char* toString(ScriptCommand::Kind kind);

// "menu", "run" and "result".
bool isScriptMoment(const std::string& name);

}  // namespace desktop
