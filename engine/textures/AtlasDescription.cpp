#include "engine/textures/AtlasDescription.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/textures/GeometryText.h"
#include "engine/textures/PlistEvents.h"

namespace eng {

namespace {

// One member of a frame's dictionary as the frame check sees it; absent unless `present`.
struct FrameField {
    bool present = false;
    PlistValue::Kind kind = PlistValue::Kind::String;
    bool boolean = false;
    std::string_view text;
};

FrameField fieldOf(const PlistValue* v) {
    FrameField f;
    if (v) {
        f.present = true;
        f.kind = v->kind;
        f.boolean = v->boolean;
        f.text = v->text;
    }
    return f;
}

// Reads one frame from the first "frame", "offset", "rotated" and "sourceSize" members of its
// dictionary; the reason in `error` when one is missing or malformed.
bool readFrame(const FrameField& rect, const FrameField& offset, const FrameField& rotated, const FrameField& source,
               AtlasFrameDescription& frame, const char*& error) {
    if (!rect.present || rect.kind != PlistValue::Kind::String || !parseRectText(rect.text, frame.rect)) {
        error = "no readable \"frame\"";
        return false;
    }
    if (frame.rect.size.width <= 0 || frame.rect.size.height <= 0 || frame.rect.origin.x < 0 ||
        frame.rect.origin.y < 0) {
        error = "empty or negative \"frame\"";
        return false;
    }
    if (offset.present) {
        if (offset.kind != PlistValue::Kind::String || !parseVec2Text(offset.text, frame.offset)) {
            error = "unreadable \"offset\"";
            return false;
        }
    }
    if (rotated.present) {
        if (rotated.kind != PlistValue::Kind::Boolean) {
            error = "\"rotated\" is not true or false";
            return false;
        }
        frame.rotated = rotated.boolean;
    }
    frame.originalSize = frame.rect.size;
    if (source.present) {
        if (source.kind != PlistValue::Kind::String || !parseSizeText(source.text, frame.originalSize) ||
            frame.originalSize.width <= 0 || frame.originalSize.height <= 0) {
            error = "unreadable \"sourceSize\"";
            return false;
        }
    }
    return true;
}

// Whether `s` is exactly `word`: the lengths first, so most keys cost one comparison.
template <size_t N>
bool equals(const std::string& s, const char (&word)[N]) {
    return s.size() == N - 1 && std::memcmp(s.data(), word, N - 1) == 0;
}

// Room for an atlas's frames at once: most shipped atlases hold a few dozen.
constexpr size_t kFrameRoom = 32;

void logSkipped(const std::string& frame, const std::string& plistName, const char* error) {
    log("SpriteFrameCache: frame \"%s\" in \"%s\" skipped: %s", frame.c_str(), plistName.c_str(), error);
}

void logNoFrames(const std::string& plistName) {
    log("SpriteFrameCache: \"%s\" has no frames dictionary", plistName.c_str());
}

// Reads the frames straight from the property list's events, keeping only what the frames and
// the texture's name need: the values of the top dictionary's first "frames" and "metadata"
// members, found as a tree's first-member look-ups would find them.
class FrameSink {
public:
    FrameSink() { roles_.reserve(8); }

    void open(PlistValue::Kind kind, const std::string* key) {
        Role role = Role::Other;
        if (roles_.empty()) {
            if (kind == PlistValue::Kind::Dict) role = Role::Root;
        } else if (roles_.back() == Role::Root && key) {
            if (claimRootMember(*key) == Role::Frames && kind == PlistValue::Kind::Dict) {
                role = Role::Frames;
                haveFrames_ = true;
                frames_.reserve(kFrameRoom);
            } else if (lastClaim_ == Role::Metadata && kind == PlistValue::Kind::Dict) {
                role = Role::Metadata;
            }
        } else if (roles_.back() == Role::Frames && kind == PlistValue::Kind::Dict) {
            role = Role::Frame;
            for (Field& f : fields_) f.present = false;
        }
        roles_.push_back(role);
    }

    void close(PlistValue::Kind kind, std::string* key) {
        const Role role = roles_.back();
        roles_.pop_back();
        if (role == Role::Frame) return finishFrame(*key);
        member(kind, nullptr, false, key);
    }

    void scalar(PlistValue::Kind kind, std::string& text, std::string* key) { member(kind, &text, false, key); }
    void boolean(bool value, std::string* key) { member(PlistValue::Kind::Boolean, nullptr, value, key); }

    // What readAtlasDescription would find on the tree, with its log lines.
    bool finish(const std::string& plistName, AtlasDescription& out) {
        if (!haveFrames_) {
            logNoFrames(plistName);
            return false;
        }
        for (const auto& skipped : skipped_) logSkipped(skipped.first, plistName, skipped.second);
        out.frames = std::move(frames_);
        out.textureFileName = textureFileName_.text;
        if (out.textureFileName.empty()) out.textureFileName = realTextureFileName_.text;
        return true;
    }

private:
    enum class Role : uint8_t { Other, Root, Frames, Frame, Metadata };
    enum FieldIndex { kRect, kOffset, kRotated, kSource, kFieldCount };

    struct Field {
        bool present = false;
        PlistValue::Kind kind = PlistValue::Kind::String;
        bool boolean = false;
        std::string text;  // kept from frame to frame for its room
    };
    // A string member of the metadata: its text when the first member of that key is a string.
    struct MetaString {
        bool seen = false;
        std::string text;
    };

    // Marks the top dictionary's first "frames" or "metadata" member as found; which of them
    // `key` is the first of (Other for neither or a later one).
    Role claimRootMember(const std::string& key) {
        lastClaim_ = Role::Other;
        if (equals(key, "frames") && !framesSeen_) {
            framesSeen_ = true;
            lastClaim_ = Role::Frames;
        } else if (equals(key, "metadata") && !metadataSeen_) {
            metadataSeen_ = true;
            lastClaim_ = Role::Metadata;
        }
        return lastClaim_;
    }

    // A value placed in the container at the top of `roles_`: a scalar with its `text`, a
    // boolean, or a finished container of no interest itself (both with no text).
    void member(PlistValue::Kind kind, std::string* text, bool boolean, std::string* key) {
        if (roles_.empty() || !key) return;
        switch (roles_.back()) {
            case Role::Root: claimRootMember(*key); break;
            case Role::Frames: skipped_.emplace_back(*key, "not a dictionary"); break;
            case Role::Frame: {
                const int i = fieldIndex(*key);
                if (i == kFieldCount || fields_[i].present) break;
                Field& f = fields_[i];
                f.present = true;
                f.kind = kind;
                f.boolean = boolean;
                if (text) f.text.assign(*text);
                else f.text.clear();
                break;
            }
            case Role::Metadata: {
                MetaString* m = equals(*key, "textureFileName")       ? &textureFileName_
                                : equals(*key, "realTextureFileName") ? &realTextureFileName_
                                                                : nullptr;
                if (!m || m->seen) break;
                m->seen = true;
                if (kind == PlistValue::Kind::String && text) m->text = std::move(*text);
                break;
            }
            case Role::Other: break;
        }
    }

    static int fieldIndex(const std::string& key) {
        if (equals(key, "frame")) return kRect;
        if (equals(key, "offset")) return kOffset;
        if (equals(key, "rotated")) return kRotated;
        if (equals(key, "sourceSize")) return kSource;
        return kFieldCount;
    }

    void finishFrame(const std::string& name) {
        FrameField f[kFieldCount];
        for (int i = 0; i < kFieldCount; ++i) {
            f[i].present = fields_[i].present;
            f[i].kind = fields_[i].kind;
            f[i].boolean = fields_[i].boolean;
            f[i].text = fields_[i].text;
        }
        AtlasFrameDescription frame;
        const char* error = nullptr;
        if (!readFrame(f[kRect], f[kOffset], f[kRotated], f[kSource], frame, error)) {
            skipped_.emplace_back(name, error);
            return;
        }
        frame.name = name;
        frames_.push_back(std::move(frame));
    }

    std::vector<Role> roles_;  // of the containers open, outermost first
    bool framesSeen_ = false, metadataSeen_ = false, haveFrames_ = false;
    Role lastClaim_ = Role::Other;
    Field fields_[kFieldCount];
    MetaString textureFileName_, realTextureFileName_;
    std::vector<AtlasFrameDescription> frames_;
    std::vector<std::pair<std::string, const char*>> skipped_;  // frame name, reason, in document order
};

template <class Read>
bool readAtlas(const std::string& name, const std::string& plistName, AtlasDescription& out, Read read) {
    FrameSink sink;
    return readPlistEvents(name, sink, read) && sink.finish(plistName, out);
}

}  // namespace

bool readAtlasDescription(const PlistValue& root, const std::string& plistName, AtlasDescription& out) {
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        logNoFrames(plistName);
        return false;
    }
    out.frames.clear();
    for (size_t i = 0; i < frames->keys.size() && i < frames->values.size(); ++i) {
        const PlistValue& dict = frames->values[i];
        AtlasFrameDescription frame;
        const char* error = "not a dictionary";
        if (!dict.isDict() || !readFrame(fieldOf(dict.find("frame")), fieldOf(dict.find("offset")),
                                         fieldOf(dict.find("rotated")), fieldOf(dict.find("sourceSize")), frame, error)) {
            logSkipped(frames->keys[i], plistName, error);
            continue;
        }
        frame.name = frames->keys[i];
        out.frames.push_back(std::move(frame));
    }
    out.textureFileName.clear();
    if (const PlistValue* meta = root.find("metadata")) {
        out.textureFileName = meta->stringFor("textureFileName");
        if (out.textureFileName.empty()) out.textureFileName = meta->stringFor("realTextureFileName");
    }
    return true;
}

bool readAtlasDescriptionText(const char* data, size_t size, const std::string& name, const std::string& plistName,
                              AtlasDescription& out) {
    return readAtlas(name, plistName, out, [&](SaxParser& parser) { return parser.parseText(data, size); });
}

bool readAtlasDescriptionFile(const std::string& path, const std::string& plistName, AtlasDescription& out) {
    return readAtlas(path, plistName, out, [&](SaxParser& parser) { return parser.parse(path); });
}

}  // namespace eng
