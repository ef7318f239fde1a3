/*
 * Turns the text of an input script into a sorted list of commands, or into one error with its
 * line number. parseScript cuts comments, splits a line into words, then has parseWhen read the
 * first word and parseCommand the rest. Both fill the same command and return an empty string for
 * success or a reason for failure. The first reason ends the parse. Reading the file is a separate
 * step, so parsing itself needs only a string.
 */
#include "desktop/host/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/io/BoundedFile.h"

namespace desktop {

namespace {

struct CommandName {
    const char* name;
    ScriptCommand::Kind kind;
};

// Searched by name when parsing and by kind in toString, so a kind without a row here could not be
// written in a script and would print as "?".
constexpr CommandName kCommands[] = {
    {"tap", ScriptCommand::Kind::Tap},
    {"down", ScriptCommand::Kind::Down},
    {"move", ScriptCommand::Kind::Move},
    {"up", ScriptCommand::Kind::Up},
    {"left", ScriptCommand::Kind::Left},
    {"right", ScriptCommand::Kind::Right},
    {"background", ScriptCommand::Kind::Background},
    {"foreground", ScriptCommand::Kind::Foreground},
    {"screenshot", ScriptCommand::Kind::Screenshot},
    {"push", ScriptCommand::Kind::Push},
    {"quit", ScriptCommand::Kind::Quit},
};

bool parseFrame(const std::string& word, uint64_t& out) {
    // Eighteen digits always fit in 64 bits, so strtoull cannot overflow, and there is ample room
    // left for adding the current frame to a moment's offset.
    if (word.empty() || word.size() > 18) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    out = std::strtoull(word.c_str(), nullptr, 10);
    return true;
}

// "<frame>" or "@<moment>[+<frames>]"; "" on success, else the reason.
std::string parseWhen(const std::string& word, ScriptCommand& cmd) {
    if (word.empty() || word[0] != '@')
        return parseFrame(word, cmd.frame) ? "" : "'" + word + "' is not a frame number or @moment";
    const size_t plus = word.find('+');
    // For "@run+30" the plus is at index 4, so three characters from index 1 give "run", and the
    // 30 is parsed below.
    cmd.moment = word.substr(1, plus == std::string::npos ? std::string::npos : plus - 1);
    if (!isScriptMoment(cmd.moment)) return "unknown moment '" + word + "' (@menu, @run or @result)";
    cmd.frame = 0;
    // "@run+" leaves an empty word here, which parseFrame refuses.
    if (plus != std::string::npos && !parseFrame(word.substr(plus + 1), cmd.frame))
        return "bad frame count in '" + word + "'";
    return "";
}

bool parseCoordinate(const std::string& word, float& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // The end check refuses trailing text such as "12px". strtod also accepts "nan" and "inf", so
    // those need the finite test.
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = float(v);
    return true;
}

// Left and right are not listed: their point depends on the visible size, known only when the
// script is played.
bool takesPoint(ScriptCommand::Kind k) {
    using K = ScriptCommand::Kind;
    return k == K::Tap || k == K::Down || k == K::Move || k == K::Up;
}

// Fills `cmd` from the words after the frame; "" on success, else the reason.
std::string parseCommand(const std::vector<std::string>& words, ScriptCommand& cmd) {
    using K = ScriptCommand::Kind;
    // The caller must pass at least two words; parseScript checks this first.
    const std::string& name = words[1];
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                           [&](const CommandName& c) { return name == c.name; });
    if (it == std::end(kCommands)) return "unknown command '" + name + "'";
    cmd.kind = it->kind;
    const size_t args = words.size() - 2;
    if (takesPoint(cmd.kind)) {
        if (args != 2) return name + " needs <x> <y>";
        if (!parseCoordinate(words[2], cmd.point.x) || !parseCoordinate(words[3], cmd.point.y))
            return "bad coordinates for " + name;
        return "";
    }
    if (cmd.kind == K::Screenshot) {
        if (args != 1) return "screenshot needs one <file.png>";
        if (!isSafeShotName(words[2]))
            return "screenshot file must be a relative .png path without '.' or '..' parts";
        cmd.text = words[2];
        return "";
    }
    if (cmd.kind == K::Push) {
        if (args < 1 || args > 2) return "push needs <type> [value]";
        cmd.text = words[2];
        if (args == 2) cmd.value = words[3];
        return "";
    }
    if (args != 0) return name + " takes no arguments";
    return "";
}

}  // namespace

bool isSafeShotName(const std::string& name) {
    // Five characters is the shortest name with something before ".png". Checking the length first
    // also keeps the subtraction below from wrapping.
    if (name.size() < 5 || name.size() > 255 || name.front() == '/') return false;
    if (name.compare(name.size() - 4, 4, ".png") != 0) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    std::stringstream parts(name);
    std::string part;
    // "a//b.png" yields an empty part between the slashes and is refused, as is "../b.png".
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return name.back() != '/';
}

bool readScriptFile(const std::string& path, std::string& text, std::string& reason) {
    switch (eng::readBoundedFile(path, kMaxScriptBytes, text, reason)) {
        case eng::BoundedReadResult::kRead: return true;
        case eng::BoundedReadResult::kMissing: reason = "no such file"; return false;
        default: return false;
    }
}

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        // The cut comes before the split, so a '#' inside a word also starts a comment:
        // "shot#1.png" becomes "shot".
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        std::string reason = parseWhen(w[0], cmd);
        if (reason.empty()) reason = w.size() < 2 ? "missing command after the frame number" : parseCommand(w, cmd);
        if (!reason.empty()) {
            result.ok = false;
            result.errorLine = lineNo;
            result.reason = reason;
            result.error = "line " + std::to_string(lineNo) + ": " + reason;
            // No partial script is returned: commands parsed from earlier lines are dropped too.
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    // Numbered commands go first by frame, with moment commands behind them. Two moment commands
    // compare as equal, so the stable sort keeps their written order whatever their offsets, as it
    // does for commands of the same frame.
    std::stable_sort(result.commands.begin(), result.commands.end(), [](const ScriptCommand& a, const ScriptCommand& b) {
        if (a.moment.empty() != b.moment.empty()) return a.moment.empty();
        return a.moment.empty() && a.frame < b.frame;
    });
    return result;
}

bool isScriptMoment(const std::string& name) { return name == "menu" || name == "run" || name == "result"; }

const char* toString(ScriptCommand::Kind kind) {
    for (const CommandName& c : kCommands)
        if (c.kind == kind) return c.name;
    return "?";
}

}  // namespace desktop
