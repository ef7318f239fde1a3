#pragma once
// What the manifest asks for, checked and typed.
#include <string>
#include <vector>

#include "manifest/Diagnostics.h"
#include "raster/Image.h"
#include "raster/Shapes.h"

namespace ag {

struct PictureLook {
    int width = 0, height = 0;
    ShapeStyle style;
    int inset = 0;                 // transparent margin between the canvas edge and the shape
    int insetY = -1;               // the margin above and below it, when it differs (-1: inset)
    Rgba background{0, 0, 0, 0};   // fills the whole canvas first
    std::string text;              // caption, UTF-8, "\n" breaks lines
    Rgba textColor{0, 0, 0, 255};
    int textSize = 0;              // pixels; 0 fits the caption to the shape
    // A drawn mark over the shape, in the text colour: a cross (close) or a check (done), so
    // they look the same everywhere, whatever glyphs the caption font has.
    enum class Mark { None, Cross, Check } mark = Mark::None;
};

struct PictureEntry {
    SourceLine at;
    std::string path;  // ends in .png
    PictureLook look;
};

struct FrameEntry {
    SourceLine at;
    std::string name;
    PictureLook look;
    bool rotate = false;
    bool trim = false;
};

enum class TextureKind { PvrCcz, Png };

struct AtlasEntry {
    SourceLine at;
    std::string path;  // without extension: writes path.plist and path.pvr.ccz (or path.png)
    TextureKind texture = TextureKind::PvrCcz;
    int padding = 2;
    std::vector<FrameEntry> frames;
    std::string texturePath() const { return path + (texture == TextureKind::Png ? ".png" : ".pvr.ccz"); }
    std::string plistPath() const { return path + ".plist"; }
};

struct BonePose {
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct BoneEntry {
    SourceLine at;
    std::string name, parent;
    BonePose pose;
    int z = 0;
    std::vector<std::string> displays;
    int display = 0;
};

struct KeyFrame {
    int frame = 0;
    int display = 0;
    BonePose pose;
    int opacity = 255;
};

struct Track {
    std::string bone;
    std::vector<KeyFrame> frames;
};

struct MovementEntry {
    SourceLine at;
    std::string name;
    int duration = 1;
    bool loop = false;
    std::vector<Track> tracks;
};

struct ArmatureEntry {
    SourceLine at;
    std::string path;   // ends in .ExportJson or .csb
    std::string name;   // defaults to the file's base name
    std::string atlas;  // an atlas entry's path
    double frameRate = 24;
    std::vector<BoneEntry> bones;
    std::vector<MovementEntry> movements;
};

struct FontEntry {
    SourceLine at;
    std::string path;  // ends in .fnt; the page is the same path ending in .png
    std::string chars;
    int size = 32;
    Rgba color{255, 255, 255, 255};
    Rgba outline{0, 0, 0, 0};
    float line = 0.f;
    float weight = 0.14f;  // stroke width as a fraction of the size
    std::string pagePath() const { return path.substr(0, path.size() - 4) + ".png"; }
};

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct SoundEntry {
    SourceLine at;
    std::string path;  // ends in .mp3 or .wav
    Waveform wave = Waveform::Sine;
    std::vector<double> notes;  // frequencies in Hz, played one after another
    double toFrequency = 0;     // when > 0, each note glides to this frequency
    double noteSeconds = 0.2;
    double volume = 0.6;
    double attack = 0.005, release = 0.05;
    int sampleRate = 22050;
};

struct Manifest {
    std::vector<PictureEntry> pictures;
    std::vector<AtlasEntry> atlases;
    std::vector<ArmatureEntry> armatures;
    std::vector<FontEntry> fonts;
    std::vector<SoundEntry> sounds;
};

}  // namespace ag
