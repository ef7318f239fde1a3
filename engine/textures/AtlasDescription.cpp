#include "engine/textures/AtlasDescription.h"

#include "engine/base/Log.h"
#include "engine/textures/GeometryText.h"

namespace eng {

namespace {

// Reads one frame; the reason in `error` when a field is missing or malformed.
bool readFrame(const PlistValue& dict, AtlasFrameDescription& frame, std::string& error) {
    if (!dict.isDict()) {
        error = "not a dictionary";
        return false;
    }
    const PlistValue* rect = dict.find("frame");
    if (!rect || rect->kind != PlistValue::Kind::String || !parseRectText(rect->text, frame.rect)) {
        error = "no readable \"frame\"";
        return false;
    }
    if (frame.rect.size.width <= 0 || frame.rect.size.height <= 0 || frame.rect.origin.x < 0 ||
        frame.rect.origin.y < 0) {
        error = "empty or negative \"frame\"";
        return false;
    }
    if (const PlistValue* offset = dict.find("offset")) {
        if (offset->kind != PlistValue::Kind::String || !parseVec2Text(offset->text, frame.offset)) {
            error = "unreadable \"offset\"";
            return false;
        }
    }
    if (const PlistValue* rotated = dict.find("rotated")) {
        if (rotated->kind != PlistValue::Kind::Boolean) {
            error = "\"rotated\" is not true or false";
            return false;
        }
        frame.rotated = rotated->boolean;
    }
    frame.originalSize = frame.rect.size;
    if (const PlistValue* source = dict.find("sourceSize")) {
        if (source->kind != PlistValue::Kind::String || !parseSizeText(source->text, frame.originalSize) ||
            frame.originalSize.width <= 0 || frame.originalSize.height <= 0) {
            error = "unreadable \"sourceSize\"";
            return false;
        }
    }
    return true;
}

}  // namespace

bool readAtlasDescription(const PlistValue& root, const std::string& plistName, AtlasDescription& out) {
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        log("SpriteFrameCache: \"%s\" has no frames dictionary", plistName.c_str());
        return false;
    }
    out.frames.clear();
    for (size_t i = 0; i < frames->keys.size() && i < frames->values.size(); ++i) {
        AtlasFrameDescription frame;
        frame.name = frames->keys[i];
        std::string error;
        if (!readFrame(frames->values[i], frame, error)) {
            log("SpriteFrameCache: frame \"%s\" in \"%s\" skipped: %s", frame.name.c_str(), plistName.c_str(),
                error.c_str());
            continue;
        }
        out.frames.push_back(std::move(frame));
    }
    out.textureFileName.clear();
    if (const PlistValue* meta = root.find("metadata")) {
        out.textureFileName = meta->stringFor("textureFileName");
        if (out.textureFileName.empty()) out.textureFileName = meta->stringFor("realTextureFileName");
    }
    return true;
}

}  // namespace eng
