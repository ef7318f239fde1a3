/*
 * Turns token lines into a typed Manifest in one pass, followed by checks that need the whole
 * result. parseManifest feeds each line to a Parser, which dispatches on the first word, reads the
 * options through an OptionReader and appends an entry to m_. Atlas and armature lines open a
 * block, and frame, bone, move or key lines attach to the last entry of the matching list, so line
 * order matters. Problems go to the shared Diagnostics and parsing carries on. finish() then
 * resolves armature-to-atlas references and looks for clashing output paths before handing the
 * Manifest over.
 */
#include "manifest/ManifestParser.h"

#include <cmath>
#include <map>
#include <set>

#include "manifest/OptionReader.h"

namespace ag {
namespace {

// The strict size test keeps the subtraction from wrapping and also demands text before the
// ending: "a.png" matches ".png", while ".png" on its own does not.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Output names stay inside the output folder: relative, no "..", no empty parts.
bool safeRelativePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Running while start <= size lets a trailing slash produce one last empty part: for "ui/",
    // start becomes 3, equal to the size, substr gives "" and the path is refused. "a//b" fails
    // the same way on its middle part.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// Cuts at the first dot after the last slash, not at the last dot, so "ui/hero.v2.csb" gives
// "hero".
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and empty text gives a single "" rather than
// an empty list. A caller that wants no items for empty text must test for it first, as bone()
// does.
std::vector<std::string> splitList(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// "A4", "C#5", "Bb3" or a frequency in Hz.
bool parseNote(const std::string& s, double& hz) {
    if (s.empty()) return false;
    // A leading digit selects the frequency form, since note names start with a letter. The entire
    // text must parse, so "440Hz" is refused.
    if (std::isdigit(static_cast<unsigned char>(s[0]))) {
        char* end = nullptr;
        hz = std::strtod(s.c_str(), &end);
        return *end == '\0' && hz >= 20 && hz <= 12000;
    }
    static const std::map<char, int> semitones = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                  {'G', 7}, {'A', 9}, {'B', 11}};
    auto it = semitones.find(s[0]);
    if (it == semitones.end()) return false;
    int semi = it->second;
    size_t i = 1;
    if (i < s.size() && s[i] == '#') semi += 1, ++i;
    else if (i < s.size() && s[i] == 'b') semi -= 1, ++i;
    // Exactly one octave digit must remain after the optional accidental, so "A", "A10" and "C##4"
    // are refused.
    if (i + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    // Note 69 is A4 at 440 Hz. "Bb3" has semi 11 - 1 = 10, so midi is 12 * (3 + 1) + 10 = 58,
    // eleven semitones below A4, or about 233.1 Hz.
    int midi = 12 * (s[i] - '0' + 1) + semi;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

class Parser {
public:
    explicit Parser(Diagnostics& diag) : diag_(diag) {}

    void line(const ManifestLine& l) {
        const std::string& kind = l.tokens[0].key;
        if (l.tokens[0].hasValue) {
            diag_.error(l.at, "a line starts with its kind, not '" + kind + "='");
            return;
        }
        // Key lines branch off here because their options may repeat from segment to segment; one
        // OptionReader over the whole line would report the repeats as duplicates.
        if (kind == "key") {
            keyLine(l);
            return;
        }
        if (l.tokens.size() < 2 || l.tokens[1].hasValue) {
            diag_.error(l.at, "'" + kind + "' needs a name before its options");
            return;
        }
        const std::string& name = l.tokens[1].key;
        OptionReader opts(l.tokens, 2, l.at, diag_);
        if (kind == "picture") picture(name, opts, l.at);
        else if (kind == "atlas") atlas(name, opts, l.at);
        else if (kind == "frame") frame(name, opts, l.at);
        else if (kind == "armature") armature(name, opts, l.at);
        else if (kind == "bone") bone(name, opts, l.at);
        else if (kind == "move") move(name, opts, l.at);
        else if (kind == "font") font(name, opts, l.at);
        else if (kind == "sound") sound(name, opts, l.at);
        else {
            diag_.error(l.at, "unknown kind '" + kind + "'");
            return;
        }
        // Must follow the handler, because an option that no getter has asked for by now is
        // reported as unknown.
        opts.reportUnused();
    }

    // Both checks wait for the last line, so an armature may name an atlas that is defined below
    // it. m_ is moved out, so the Parser is spent afterwards.
    Manifest finish() {
        checkArmatures();
        checkOutputs();
        return std::move(m_);
    }

private:
    // An empty exts list accepts any ending, which atlas() uses because its path carries no
    // extension. The callers ignore the result and store the entry anyway, so lines below it still
    // find their block and get checked too.
    bool checkPath(const std::string& path, const std::vector<std::string>& exts, const SourceLine& at) {
        if (!safeRelativePath(path)) {
            diag_.error(at, "'" + path + "' must be a relative path without '..' or empty parts");
            return false;
        }
        for (const std::string& e : exts)
            if (endsWith(path, e)) return true;
        std::string list;
        for (const std::string& e : exts) list += (list.empty() ? "" : " or ") + e;
        if (!exts.empty()) {
            diag_.error(at, "'" + path + "' must end in " + list);
            return false;
        }
        return true;
    }

    void pictureLook(OptionReader& o, PictureLook& s) {
        o.getSize("size", s.width, s.height);
        if (!o.has("size")) o.error("size=WIDTHxHEIGHT is required");
        std::string shape = "rect";
        o.getString("shape", shape);
        if (!parseShapeKind(shape, s.style.kind)) o.error("unknown shape '" + shape + "'");
        o.getColor("fill", s.style.fill);
        o.getColor("outline", s.style.outline);
        // An outline gets a width of 2 unless line= says otherwise, so this default has to be set
        // before line is read.
        if (o.has("outline")) s.style.lineWidth = 2.f;
        o.getFloat("line", s.style.lineWidth, 0.f, 512.f);
        o.getFloat("radius", s.style.radius, 0.f, 2048.f);
        o.getInt("points", s.style.points, 3, 64);
        o.getFloat("inner", s.style.inner, 0.f, 1.f);
        o.getFloat("angle", s.style.rotation, -360.f, 360.f);
        o.getInt("inset", s.inset, 0, 2048);
        o.getInt("insety", s.insetY, 0, 2048);
        o.getColor("bg", s.background);
        o.getString("text", s.text);
        o.getColor("textcolor", s.textColor);
        o.getInt("textsize", s.textSize, 1, 1024);
        std::string mark = "none";
        o.getString("mark", mark);
        if (mark == "cross") s.mark = PictureLook::Mark::Cross;
        else if (mark == "check") s.mark = PictureLook::Mark::Check;
        else if (mark != "none") o.error("mark must be cross, check or none");
        // The inset is taken from both sides, so size=64x64 with inset=32 is an error (64 >= 64),
        // while inset=31 leaves 2. A negative insetY falls back to inset. A missing or refused
        // size leaves width at 0 and was reported above, so the inner test avoids a second
        // message.
        if (2 * s.inset >= s.width || 2 * (s.insetY >= 0 ? s.insetY : s.inset) >= s.height) {
            if (s.width > 0) o.error("inset leaves no room for the shape");
        }
    }

    void picture(const std::string& name, OptionReader& o, const SourceLine& at) {
        PictureEntry e;
        e.at = at;
        e.path = name;
        checkPath(name, {".png"}, at);
        pictureLook(o, e.look);
        m_.pictures.push_back(std::move(e));
        closeBlocks();
    }

    void atlas(const std::string& name, OptionReader& o, const SourceLine& at) {
        // Has to come before the options: it clears atlasTrim_, which the trim option below sets
        // as the default for this atlas's frames.
        closeBlocks();
        AtlasEntry a;
        a.at = at;
        a.path = name;
        checkPath(name, {}, at);
        std::string tex = "pvr";
        o.getString("texture", tex);
        if (tex == "png") a.texture = TextureKind::Png;
        else if (tex != "pvr") o.error("texture must be pvr or png");
        o.getInt("padding", a.padding, 0, 64);
        o.getFlag("trim", atlasTrim_);
        for (const AtlasEntry& other : m_.atlases)
            if (other.path == name) diag_.error(at, "atlas '" + name + "' is defined twice");
        m_.atlases.push_back(std::move(a));
        inAtlas_ = true;
    }

    void frame(const std::string& name, OptionReader& o, const SourceLine& at) {
        if (!inAtlas_) {
            diag_.error(at, "'frame' belongs under an 'atlas' line");
            return;
        }
        FrameEntry f;
        f.at = at;
        f.name = name;
        // The atlas's setting is only the starting value. The frame's own option is read later, so
        // trim=0 on a frame turns trimming off for that frame alone.
        f.trim = atlasTrim_;
        pictureLook(o, f.look);
        o.getFlag("rotate", f.rotate);
        o.getFlag("trim", f.trim);
        for (const FrameEntry& other : m_.atlases.back().frames)
            if (other.name == name) diag_.error(at, "frame '" + name + "' is already in this atlas");
        m_.atlases.back().frames.push_back(std::move(f));
    }

    void armature(const std::string& name, OptionReader& o, const SourceLine& at) {
        closeBlocks();
        ArmatureEntry a;
        a.at = at;
        a.path = name;
        checkPath(name, {".ExportJson", ".csb"}, at);
        a.name = baseName(name);
        o.getString("name", a.name);
        o.getString("atlas", a.atlas);
        if (!o.has("atlas")) o.error("armature needs atlas=ATLAS (the path of an atlas line)");
        o.getDouble("rate", a.frameRate, 1, 240);
        m_.armatures.push_back(std::move(a));
        inArmature_ = true;
    }

    // Absent options leave p as it was, so the caller decides the starting pose. scale sets both
    // axes before sx and sy are read, so scale=2 sx=1 ends as scaleX 1 and scaleY 2.
    void pose(OptionReader& o, BonePose& p) {
        o.getDouble("x", p.x, -1e5, 1e5);
        o.getDouble("y", p.y, -1e5, 1e5);
        o.getDouble("rot", p.rotation, -1e5, 1e5);
        double scale = 0;
        o.getDouble("scale", scale, -1e3, 1e3);
        if (o.has("scale")) p.scaleX = p.scaleY = scale;
        o.getDouble("sx", p.scaleX, -1e3, 1e3);
        o.getDouble("sy", p.scaleY, -1e3, 1e3);
    }

    void bone(const std::string& name, OptionReader& o, const SourceLine& at) {
        if (!inArmature_) {
            diag_.error(at, "'bone' belongs under an 'armature' line");
            return;
        }
        ArmatureEntry& arm = m_.armatures.back();
        BoneEntry b;
        b.at = at;
        b.name = name;
        o.getString("parent", b.parent);
        pose(o, b.pose);
        o.getInt("z", b.z, -100000, 100000);
        std::string displays;
        o.getString("display", displays);
        if (!displays.empty()) b.displays = splitList(displays, ',');
        // A bone without displays starts at -1, which the range check below lets through;
        // otherwise the first display is the default.
        b.display = b.displays.empty() ? -1 : 0;
        o.getInt("show", b.display, -1, 1000);
        // The size is cast to int because -1 compared with an unsigned size would turn into a huge
        // number and fail. With three displays, show may be -1 to 2.
        if (b.display >= static_cast<int>(b.displays.size()))
            diag_.error(at, "show=" + std::to_string(b.display) + " but the bone has " +
                                std::to_string(b.displays.size()) + " displays");
        for (const BoneEntry& other : arm.bones)
            if (other.name == name) diag_.error(at, "bone '" + name + "' is defined twice");
        // Only bones already stored are searched, and this one is added last, so naming itself or
        // a later bone is an error. Parent links therefore cannot form a loop without a report.
        if (!b.parent.empty()) {
            bool found = false;
            for (const BoneEntry& other : arm.bones) found = found || other.name == b.parent;
            if (!found) diag_.error(at, "parent '" + b.parent + "' must be a bone defined above");
        }
        if (!arm.movements.empty()) diag_.error(at, "bones come before the first 'move'");
        arm.bones.push_back(std::move(b));
    }

    void move(const std::string& name, OptionReader& o, const SourceLine& at) {
        if (!inArmature_) {
            diag_.error(at, "'move' belongs under an 'armature' line");
            return;
        }
        MovementEntry mv;
        mv.at = at;
        mv.name = name;
        o.getInt("dur", mv.duration, 1, 100000);
        if (!o.has("dur")) o.error("move needs dur=FRAMES");
        o.getFlag("loop", mv.loop);
        for (const MovementEntry& other : m_.armatures.back().movements)
            if (other.name == name) diag_.error(at, "movement '" + name + "' is defined twice");
        m_.armatures.back().movements.push_back(std::move(mv));
    }

    // key BONE F opts | F opts | ...
    void keyLine(const ManifestLine& l) {
        // The flag is tested first because back() needs a non-empty list; a set flag means at
        // least one armature is stored.
        if (!inArmature_ || m_.armatures.back().movements.empty()) {
            diag_.error(l.at, "'key' belongs under a 'move' line");
            return;
        }
        if (l.tokens.size() < 3 || l.tokens[1].hasValue) {
            diag_.error(l.at, "expected 'key BONE FRAME options | FRAME options ...'");
            return;
        }
        ArmatureEntry& arm = m_.armatures.back();
        MovementEntry& mv = arm.movements.back();
        const std::string& boneName = l.tokens[1].key;
        const BoneEntry* bone = nullptr;
        for (const BoneEntry& b : arm.bones)
            if (b.name == boneName) bone = &b;
        if (!bone) {
            diag_.error(l.at, "no bone '" + boneName + "' in this armature");
            return;
        }
        Track* track = nullptr;
        for (Track& t : mv.tracks)
            if (t.bone == boneName) track = &t;
        // A second key line for the same bone continues its track, so its frame numbers must go on
        // increasing from the earlier line. The pointer is taken after push_back, which may move
        // the elements, and nothing adds tracks while the segments are read.
        if (!track) {
            mv.tracks.push_back({boneName, {}});
            track = &mv.tracks.back();
        }
        size_t i = 2;
        // Cuts the line at each bare "|" token. In "key arm 0 x=1 | 10 x=5" the first segment is
        // tokens 2 and 3, stop is 4, and the second is tokens 5 and 6. A trailing "|" just ends
        // the loop, but two in a row make an empty segment, which keySegment reports.
        while (i < l.tokens.size()) {
            size_t stop = i;
            while (stop < l.tokens.size() && !(l.tokens[stop].key == "|" && !l.tokens[stop].hasValue)) ++stop;
            keySegment(l, i, stop, *bone, mv, *track);
            i = stop + 1;
        }
    }

    void keySegment(const ManifestLine& l, size_t begin, size_t end, const BoneEntry& bone,
                    const MovementEntry& mv, Track& track) {
        if (begin >= end || l.tokens[begin].hasValue) {
            diag_.error(l.at, "each key segment starts with its frame number");
            return;
        }
        KeyFrame k;
        // Each key starts as a copy of the one before it and changes only what its options name:
        // after "0 x=5 opacity=100", the segment "10 x=8" still has opacity 100. The first key
        // starts from the bone's own pose and display.
        if (!track.frames.empty()) {
            k = track.frames.back();
        } else {
            k.pose = bone.pose;
            k.display = bone.display;
        }
        char* stop = nullptr;
        long f = std::strtol(l.tokens[begin].key.c_str(), &stop, 10);
        // The range is tested on the long before the cast, so a huge number is refused rather than
        // narrowed. The movement's duration is itself allowed: dur=20 accepts 0 to 20. A refused
        // segment adds no key, so the next one copies the last key stored.
        if (*stop != '\0' || f < 0 || f > mv.duration) {
            diag_.error(l.at, "key frame '" + l.tokens[begin].key + "' must be a number from 0 to " +
                                  std::to_string(mv.duration));
            return;
        }
        k.frame = static_cast<int>(f);
        if (track.frames.empty() && k.frame != 0) diag_.error(l.at, "a bone's first key frame is frame 0");
        if (!track.frames.empty() && k.frame <= track.frames.back().frame)
            diag_.error(l.at, "key frames of a bone must increase");
        // A separate reader per segment lets x appear in each of them, while a repeat within one
        // segment is still reported. Reading starts at index 1 to skip the frame number.
        std::vector<Token> seg(l.tokens.begin() + static_cast<long>(begin), l.tokens.begin() + static_cast<long>(end));
        OptionReader o(seg, 1, l.at, diag_);
        o.getInt("display", k.display, -1, 1000);
        pose(o, k.pose);
        o.getInt("opacity", k.opacity, 0, 255);
        o.reportUnused();
        // This also covers a display carried over from the previous key or the bone, not just one
        // given in this segment.
        if (k.display >= static_cast<int>(bone.displays.size()))
            diag_.error(l.at, "display " + std::to_string(k.display) + " but bone '" + bone.name + "' has " +
                                  std::to_string(bone.displays.size()));
        track.frames.push_back(k);
    }

    void font(const std::string& name, OptionReader& o, const SourceLine& at) {
        closeBlocks();
        FontEntry f;
        f.at = at;
        f.path = name;
        checkPath(name, {".fnt"}, at);
        f.chars = "0123456789";
        o.getString("chars", f.chars);
        o.getInt("size", f.size, 6, 256);
        o.getColor("color", f.color);
        o.getColor("outline", f.outline);
        // Set before line is read so that an explicit width wins; without an outline the width
        // stays 0 unless line is given.
        if (o.has("outline")) f.line = 2.f;
        o.getFloat("line", f.line, 0.f, 32.f);
        o.getFloat("weight", f.weight, 0.02f, 0.5f);
        m_.fonts.push_back(std::move(f));
    }

    void sound(const std::string& name, OptionReader& o, const SourceLine& at) {
        closeBlocks();
        SoundEntry s;
        s.at = at;
        s.path = name;
        checkPath(name, {".mp3", ".wav"}, at);
        std::string wave = "sine";
        o.getString("wave", wave);
        static const std::map<std::string, Waveform> waves = {{"sine", Waveform::Sine},
                                                              {"square", Waveform::Square},
                                                              {"triangle", Waveform::Triangle},
                                                              {"saw", Waveform::Saw},
                                                              {"noise", Waveform::Noise}};
        auto it = waves.find(wave);
        if (it == waves.end()) o.error("wave must be sine, square, triangle, saw or noise");
        else s.wave = it->second;
        std::string notes = "A5";
        o.getString("notes", notes);
        // A bad note is reported and left out while the others are kept. An empty notes= still
        // yields one empty piece, which parseNote refuses, so it is reported too.
        for (const std::string& n : splitList(notes, ',')) {
            double hz = 0;
            if (!parseNote(n, hz)) o.error("'" + n + "' is not a note (like C5, F#4, Bb3) or a frequency");
            else s.notes.push_back(hz);
        }
        std::string to;
        o.getString("to", to);
        if (!to.empty() && !parseNote(to, s.toFrequency)) o.error("to: '" + to + "' is not a note or a frequency");
        o.getDouble("dur", s.noteSeconds, 0.01, 10);
        o.getDouble("vol", s.volume, 0, 1);
        o.getDouble("attack", s.attack, 0, 5);
        o.getDouble("release", s.release, 0, 5);
        o.getInt("rate", s.sampleRate, 8000, 48000);
        m_.sounds.push_back(std::move(s));
    }

    // Keeps the rule that a set flag means the last stored atlas or armature is the open one,
    // which lets frame, bone, move and keyLine use back(). Since atlas and armature both call this
    // before setting their own flag, the two are not open together.
    void closeBlocks() {
        inAtlas_ = false;
        inArmature_ = false;
        atlasTrim_ = false;
    }

    void checkArmatures() {
        for (const ArmatureEntry& arm : m_.armatures) {
            const AtlasEntry* atlas = nullptr;
            for (const AtlasEntry& a : m_.atlases)
                if (a.path == arm.atlas) atlas = &a;
            if (!atlas) {
                // An armature line without atlas= was reported when it was read, so only a name
                // that matches nothing gets a message here. With no atlas found, the display names
                // are not checked.
                if (!arm.atlas.empty()) diag_.error(arm.at, "no atlas '" + arm.atlas + "' in the manifest");
                continue;
            }
            // A display may also name a frame of another atlas the game loads before the armature, such
            // as a language atlas's picture with words: one armature then speaks every language.
            std::set<std::string> frames, elsewhere;
            for (const AtlasEntry& a : m_.atlases)
                for (const FrameEntry& f : a.frames) (&a == atlas ? frames : elsewhere).insert(f.name);
            for (const BoneEntry& b : arm.bones)
                for (const std::string& d : b.displays)
                    if (!frames.count(d) && !elsewhere.count(d))
                        diag_.error(b.at, "display '" + d + "' is not a frame of atlas '" + arm.atlas +
                                              "' nor of any other atlas");
        }
    }

    void checkOutputs() {
        std::set<std::string> seen;
        for (const std::string& p : outputPaths(m_))
            if (!seen.insert(p).second) diag_.error({"manifest", 0}, "'" + p + "' would be written twice");
    }

    Diagnostics& diag_;
    Manifest m_;
    bool inAtlas_ = false, inArmature_ = false, atlasTrim_ = false;
};

}  // namespace

// Lines must arrive in manifest order, since blocks depend on it. A Manifest comes back even after
// errors, with faulty entries still in it, so callers need to consult diag before using it.
Manifest parseManifest(const std::vector<ManifestLine>& lines, Diagnostics& diag) {
    Parser p(diag);
    for (const ManifestLine& l : lines) p.line(l);
    return p.finish();
}

// Paths are grouped by kind (pictures, atlases, armatures, fonts, sounds) and follow line order
// within a kind. checkOutputs() works from this list, so a new kind of output must be added here
// to be covered by the duplicate check.
std::vector<std::string> outputPaths(const Manifest& m) {
    std::vector<std::string> out;
    for (const PictureEntry& p : m.pictures) out.push_back(p.path);
    for (const AtlasEntry& a : m.atlases) {
        out.push_back(a.plistPath());
        out.push_back(a.texturePath());
    }
    for (const ArmatureEntry& a : m.armatures) out.push_back(a.path);
    for (const FontEntry& f : m.fonts) {
        out.push_back(f.path);
        out.push_back(f.pagePath());
    }
    for (const SoundEntry& s : m.sounds) out.push_back(s.path);
    return out;
}

}  // namespace ag
