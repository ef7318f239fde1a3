/*
 * Turns the JSON text of an armature description into an ArmatureData, or into null and a one-line
 * reason. The reader goes top down, from the header fields to the atlas, the bones, and the
 * movements with their tracks and key frames, and each step stops at the first fault and passes
 * false up. Bones come before movements because tracks look up their bone by name among those
 * already read. The checks establish what playback relies on: parents before children, display
 * indices in range, positive durations, and key frames that start at 0 and increase.
 */
#include "engine/armature/ArmatureDataReader.h"

#include <cfloat>
#include <cmath>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace eng {

namespace {

using Value = rapidjson::Value;

// Compared for equality, so both lower and higher version numbers are refused.
constexpr int kFormatVersion = 1;

// Walks one description, remembering the first fault. Each reader returns false on a fault.
class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}

    // Returns false so that a caller can record the fault and leave in one statement. The place
    // and the reason join into text such as "bones[2].parent is not an earlier bone", which the
    // manager appends to the file's path in its log line.
    bool fail(const std::string& where, const char* what) {
        error_ = where + " " + what;
        return false;
    }

    // obj must already be known to be a JSON object, which is why each caller tests IsObject
    // first. The pointer returned refers into the parsed document and is valid only while that
    // lives.
    const Value* member(const Value& obj, const char* name, const std::string& where) {
        auto it = obj.FindMember(name);
        if (it == obj.MemberEnd()) {
            fail(where + "." + name, "is missing");
            return nullptr;
        }
        return &it->value;
    }

    bool readString(const Value& obj, const char* name, const std::string& where, std::string& out) {
        const Value* v = member(obj, name, where);
        if (!v) return false;
        if (!v->IsString()) return fail(where + "." + name, "is not a string");
        // The length is passed along so that a string with an embedded zero character is kept
        // whole.
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }

    // A finite number that fits a float.
    bool readFloat(const Value& obj, const char* name, const std::string& where, float& out) {
        const Value* v = member(obj, name, where);
        if (!v) return false;
        if (!v->IsNumber()) return fail(where + "." + name, "is not a number");
        double d = v->GetDouble();
        // Tested as a double before narrowing: 1e39 is finite here but beyond the largest float,
        // about 3.4e38, and converting it would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return fail(where + "." + name, "is out of range");
        out = float(d);
        return true;
    }

    bool readInt(const Value& obj, const char* name, const std::string& where, int& out) {
        const Value* v = member(obj, name, where);
        if (!v) return false;
        // Numbers written with a fraction, such as 24.0, and values outside the int range are
        // refused, not rounded or cut.
        if (!v->IsInt()) return fail(where + "." + name, "is not an integer");
        out = v->GetInt();
        return true;
    }

    bool readBool(const Value& obj, const char* name, const std::string& where, bool& out) {
        const Value* v = member(obj, name, where);
        if (!v) return false;
        if (!v->IsBool()) return fail(where + "." + name, "is not a boolean");
        out = v->GetBool();
        return true;
    }

    // Null means the fault has already been recorded, whether the member is missing or of another
    // type, so callers just return.
    const Value* readArray(const Value& obj, const char* name, const std::string& where) {
        const Value* v = member(obj, name, where);
        if (!v) return nullptr;
        if (!v->IsArray()) {
            fail(where + "." + name, "is not an array");
            return nullptr;
        }
        return v;
    }

    // Accepts -1 for no picture, or an index into the bone's displays: with three displays -1 to 2
    // pass, with none only -1 does. The sign is tested before the cast because -1 as a size_t
    // would be huge and fail the comparison.
    bool readDisplayIndex(const Value& obj, const std::string& where, size_t displayCount, int& out) {
        if (!readInt(obj, "display", where, out)) return false;
        if (out < -1 || (out >= 0 && size_t(out) >= displayCount)) return fail(where + ".display", "is not a display of the bone");
        return true;
    }

    bool readTop(const Value& root, ArmatureData& data) {
        const std::string where = "description";
        if (!root.IsObject()) return fail(where, "is not an object");
        std::string format;
        if (!readString(root, "format", where, format)) return false;
        if (format != "mr-armature") return fail(where + ".format", "is not \"mr-armature\"");
        int version = 0;
        if (!readInt(root, "version", where, version)) return false;
        if (version != kFormatVersion) return fail(where + ".version", "is not a supported version");
        if (!readString(root, "armature", where, data.name)) return false;
        if (data.name.empty()) return fail(where + ".armature", "is empty");
        if (!readFloat(root, "frameRate", where, data.frameRate)) return false;
        // Tested after narrowing to float, so a positive value too small for a float, which
        // becomes 0, is refused as well. At a rate of 0 the animation's time would never advance.
        if (!(data.frameRate > 0.f)) return fail(where + ".frameRate", "is not positive");

        const Value* atlas = member(root, "atlas", where);
        if (!atlas) return false;
        // The atlas object and both its strings must be present, but the strings may be empty;
        // registration then has no frame list from the description to load.
        if (!atlas->IsObject()) return fail(where + ".atlas", "is not an object");
        if (!readString(*atlas, "plist", where + ".atlas", data.atlasPlist)) return false;
        if (!readString(*atlas, "texture", where + ".atlas", data.atlasTexture)) return false;

        const Value* bones = readArray(root, "bones", where);
        if (!bones) return false;
        for (rapidjson::SizeType i = 0; i < bones->Size(); ++i)
            if (!readBone((*bones)[i], "bones[" + std::to_string(i) + "]", data)) return false;

        const Value* movements = readArray(root, "movements", where);
        if (!movements) return false;
        for (rapidjson::SizeType i = 0; i < movements->Size(); ++i)
            if (!readMovement((*movements)[i], "movements[" + std::to_string(i) + "]", data)) return false;
        return true;
    }

    // The bone is built aside and appended only once every field has passed. Its index is
    // therefore its position in the array, which tracks and child bones refer to.
    bool readBone(const Value& v, const std::string& where, ArmatureData& data) {
        if (!v.IsObject()) return fail(where, "is not an object");
        BoneData b;
        if (!readString(v, "name", where, b.name)) return false;
        if (b.name.empty()) return fail(where + ".name", "is empty");
        // Names must be unique because boneIndex returns the first match, so a second bone of the
        // same name could not be reached by parents or tracks.
        if (data.boneIndex(b.name) >= 0) return fail(where + ".name", "repeats an earlier bone");
        if (!readString(v, "parent", where, b.parent)) return false;
        if (!b.parent.empty()) {
            // The search sees only bones already appended, so a parent index is always below the
            // bone's own. For "hip" then "leg" with parent "hip", leg is 1 and its parent 0. A
            // bone naming itself or a later one is refused, which also rules out cycles.
            b.parentIndex = data.boneIndex(b.parent);
            if (b.parentIndex < 0) return fail(where + ".parent", "is not an earlier bone");
        }
        if (!readFloat(v, "x", where, b.x) || !readFloat(v, "y", where, b.y) ||
            !readFloat(v, "rotation", where, b.rotation) || !readFloat(v, "scaleX", where, b.scaleX) ||
            !readFloat(v, "scaleY", where, b.scaleY) || !readInt(v, "z", where, b.z))
            return false;
        const Value* displays = readArray(v, "displays", where);
        if (!displays) return false;
        for (rapidjson::SizeType i = 0; i < displays->Size(); ++i) {
            const Value& d = (*displays)[i];
            if (!d.IsString()) return fail(where + ".displays[" + std::to_string(i) + "]", "is not a string");
            b.displays.emplace_back(d.GetString(), d.GetStringLength());
        }
        // Read after the displays, whose count sets its upper limit.
        if (!readDisplayIndex(v, where, b.displays.size(), b.display)) return false;
        data.bones.push_back(std::move(b));
        return true;
    }

    bool readMovement(const Value& v, const std::string& where, ArmatureData& data) {
        if (!v.IsObject()) return fail(where, "is not an object");
        MovementData m;
        if (!readString(v, "name", where, m.name)) return false;
        if (m.name.empty()) return fail(where + ".name", "is empty");
        if (data.movementIndex(m.name) >= 0) return fail(where + ".name", "repeats an earlier movement");
        if (!readInt(v, "duration", where, m.duration)) return false;
        // Looping playback divides the time by the duration and takes the remainder, so zero must
        // not get through.
        if (m.duration < 1) return fail(where + ".duration", "is below 1");
        if (!readBool(v, "loop", where, m.loop)) return false;
        const Value* tracks = readArray(v, "tracks", where);
        if (!tracks) return false;
        // Holds the bone indices that already have a track in this movement. Two tracks on one
        // bone would both set its pose on each update, and the later would win.
        std::set<int> tracked;
        for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
            const std::string at = where + ".tracks[" + std::to_string(i) + "]";
            TrackData t;
            if (!readTrack((*tracks)[i], at, data, m.duration, t)) return false;
            if (!tracked.insert(t.boneIndex).second) return fail(at + ".bone", "already has a track");
            m.tracks.push_back(std::move(t));
        }
        data.movements.push_back(std::move(m));
        return true;
    }

    // The duration comes in as a parameter because the movement is not yet part of data while its
    // tracks are read.
    bool readTrack(const Value& v, const std::string& where, const ArmatureData& data, int duration, TrackData& t) {
        if (!v.IsObject()) return fail(where, "is not an object");
        if (!readString(v, "bone", where, t.bone)) return false;
        t.boneIndex = data.boneIndex(t.bone);
        if (t.boneIndex < 0) return fail(where + ".bone", "is not a bone of the armature");
        const size_t displayCount = data.bones[size_t(t.boneIndex)].displays.size();
        const Value* frames = readArray(v, "frames", where);
        if (!frames) return false;
        // Together with the first key having to be at frame 0, this gives every time in the
        // movement a key at or before it.
        if (frames->Empty()) return fail(where + ".frames", "is empty");
        for (rapidjson::SizeType i = 0; i < frames->Size(); ++i) {
            const std::string at = where + ".frames[" + std::to_string(i) + "]";
            const Value& f = (*frames)[i];
            if (!f.IsObject()) return fail(at, "is not an object");
            KeyFrameData k;
            if (!readInt(f, "frame", at, k.frame)) return false;
            if (i == 0 && k.frame != 0) return fail(at + ".frame", "is not 0");
            // Strictly increasing: keys at 0, 5, 5 fail on the third, so no two neighbouring keys
            // span zero frames. For i above 0 an earlier key has been stored, so back() is valid.
            if (i > 0 && k.frame <= t.frames.back().frame) return fail(at + ".frame", "does not increase");
            // A key exactly on the duration is allowed: with a duration of 10, frames 0 to 10
            // pass. A movement that plays once comes to rest at that time, so such a key sets its
            // final pose.
            if (k.frame > duration) return fail(at + ".frame", "is past the duration");
            if (!readDisplayIndex(f, at, displayCount, k.display)) return false;
            int opacity = 0;
            if (!readFloat(f, "x", at, k.x) || !readFloat(f, "y", at, k.y) || !readFloat(f, "rotation", at, k.rotation) ||
                !readFloat(f, "scaleX", at, k.scaleX) || !readFloat(f, "scaleY", at, k.scaleY) ||
                !readInt(f, "opacity", at, opacity))
                return false;
            if (opacity < 0 || opacity > 255) return fail(at + ".opacity", "is not within 0-255");
            // Whole numbers in the file, but stored as float because opacity is interpolated
            // between keys.
            k.opacity = float(opacity);
            t.frames.push_back(k);
        }
        return true;
    }

private:
    // The caller's string, written only on a fault; it must outlive the reader.
    std::string& error_;
};

}  // namespace

// On success error is left as it was, so callers judge by the pointer and not by the text.
std::shared_ptr<ArmatureData> readArmatureData(const std::string& jsonText, std::string& error) {
    rapidjson::Document doc;
    // Iterative parsing: nesting depth in the input cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(jsonText.data(), jsonText.size());
    if (doc.HasParseError()) {
        error = std::string("is not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                std::to_string(doc.GetErrorOffset()) + ")";
        return nullptr;
    }
    auto data = std::make_shared<ArmatureData>();
    Reader reader(error);
    // A fault part way leaves data half filled; returning null discards it, so callers get a
    // complete description or none.
    if (!reader.readTop(doc, *data)) return nullptr;
    return data;
}

}  // namespace eng
