/*
 * Writes an armature and its movements as indented JSON, streamed straight into a buffer without
 * building a document first. The small helpers write into whichever object is open, so the caller
 * must open and close it and the order of calls is the order of the output. Bones are written
 * before the movements whose tracks refer to them by name.
 */
#include "formats/ArmatureJson.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>

namespace ag {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void number(Writer& w, double v) {
    // Whole values lose their fraction: 2.0 is written as 2, while 0.5 stays a double. The bound
    // keeps the conversion to int64_t in range.
    if (std::fabs(v) < 1e15 && v == std::floor(v)) w.Int64(static_cast<int64_t>(v));
    else w.Double(v);
}

void member(Writer& w, const char* key, double v) {
    w.Key(key);
    number(w, v);
}

void member(Writer& w, const char* key, const std::string& v) {
    w.Key(key);
    w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
}

// Adds its five members to the object already open, so bones and key frames carry the pose inline,
// not nested.
void pose(Writer& w, const BonePose& p) {
    member(w, "x", p.x);
    member(w, "y", p.y);
    member(w, "rotation", p.rotation);
    member(w, "scaleX", p.scaleX);
    member(w, "scaleY", p.scaleY);
}

void bone(Writer& w, const BoneEntry& b) {
    w.StartObject();
    member(w, "name", b.name);
    member(w, "parent", b.parent);
    pose(w, b.pose);
    member(w, "z", b.z);
    w.Key("displays");
    w.StartArray();
    for (const std::string& d : b.displays) w.String(d.c_str(), static_cast<rapidjson::SizeType>(d.size()));
    w.EndArray();
    member(w, "display", b.display);
    w.EndObject();
}

void movement(Writer& w, const MovementEntry& m) {
    w.StartObject();
    member(w, "name", m.name);
    member(w, "duration", m.duration);
    // Written directly because member would turn the bool into a double and print 1 or 0.
    w.Key("loop");
    w.Bool(m.loop);
    w.Key("tracks");
    w.StartArray();
    for (const Track& t : m.tracks) {
        w.StartObject();
        member(w, "bone", t.bone);
        w.Key("frames");
        w.StartArray();
        for (const KeyFrame& k : t.frames) {
            w.StartObject();
            member(w, "frame", k.frame);
            member(w, "display", k.display);
            pose(w, k.pose);
            member(w, "opacity", k.opacity);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string writeArmatureJson(const ArmatureEntry& a, const AtlasEntry& atlas) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
    w.StartObject();
    member(w, "format", std::string("mr-armature"));
    member(w, "version", 1);
    member(w, "armature", a.name);
    member(w, "frameRate", a.frameRate);
    w.Key("atlas");
    w.StartObject();
    // These are the atlas entry's whole paths, unlike the bare texture file name that goes into
    // the plist.
    member(w, "plist", atlas.plistPath());
    member(w, "texture", atlas.texturePath());
    w.EndObject();
    w.Key("bones");
    w.StartArray();
    for (const BoneEntry& b : a.bones) bone(w, b);
    w.EndArray();
    w.Key("movements");
    w.StartArray();
    for (const MovementEntry& m : a.movements) movement(w, m);
    w.EndArray();
    w.EndObject();
    // Taking the size from the buffer avoids a scan for the terminator; the newline ends the last
    // line of the text.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace ag
