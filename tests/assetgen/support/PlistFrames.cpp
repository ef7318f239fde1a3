/*
 * Turns plist XML into a tree of nodes through expat callbacks, then picks the atlas fields out of
 * that tree. The callbacks share a Builder, whose stack holds the elements still open and whose
 * pending key names the next value. Reading stops at the first missing or malformed field and
 * leaves ok false, though frames read before that point stay in the result.
 */
#include "PlistFrames.h"

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace agtest {
namespace {

// Builds a tiny tree of the plist's dicts: each dict maps keys to either text or a child dict.
struct Node {
    std::string text;
    // Needed for booleans, which plists write as empty elements named true or false, with no text
    // to read.
    std::string tag;
    std::vector<std::pair<std::string, Node>> members;
};

struct Builder {
    // These point into the members vectors. Only the innermost open node gains children, and its
    // earlier children have been popped by then, so a reallocation leaves no stale pointer here.
    std::vector<Node*> stack;
    std::string pendingKey;
    std::string chars;
    Node root;
};

void onStart(void* data, const char* name, const char**) {
    auto* b = static_cast<Builder*>(data);
    std::string tag = name;
    b->chars.clear();
    // A key gets no node; its text is gathered and stored when the element ends.
    if (tag == "plist" || tag == "key") return;
    Node child;
    child.tag = tag;
    if (b->stack.empty()) {
        b->root = child;
        b->stack.push_back(&b->root);
        return;
    }
    Node* parent = b->stack.back();
    parent->members.emplace_back(b->pendingKey, child);
    b->stack.push_back(&parent->members.back().second);
}

void onEnd(void* data, const char* name) {
    auto* b = static_cast<Builder*>(data);
    std::string tag = name;
    if (tag == "plist") return;
    // Must return before the pop below: a key was never pushed, so popping would close the dict
    // around it.
    if (tag == "key") {
        b->pendingKey = b->chars;
        return;
    }
    if (!b->stack.empty()) {
        b->stack.back()->text = b->chars;
        b->stack.pop_back();
    }
    b->chars.clear();
}

// Appends because expat may deliver one run of text in several pieces.
void onText(void* data, const char* s, int len) { static_cast<Builder*>(data)->chars.append(s, static_cast<size_t>(len)); }

const Node* member(const Node& n, const std::string& key) {
    for (const auto& m : n.members)
        if (m.first == key) return &m.second;
    return nullptr;
}

// All four numbers must be read: "{{2,3},{10,20}}" gives x 2, y 3, w 10, h 20.
bool parseRect(const std::string& s, RectI& r) {
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

}  // namespace

PlistAtlas readPlistAtlas(const std::string& xml) {
    PlistAtlas out;
    Builder b;
    XML_Parser p = XML_ParserCreate("UTF-8");
    XML_SetUserData(p, &b);
    XML_SetElementHandler(p, onStart, onEnd);
    XML_SetCharacterDataHandler(p, onText);
    // The final 1 says that this is the whole document, so an element left open is an error.
    bool parsed = XML_Parse(p, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    if (!parsed) return out;
    const Node* frames = member(b.root, "frames");
    const Node* meta = member(b.root, "metadata");
    if (!frames || !meta) return out;
    for (const auto& [name, f] : frames->members) {
        PlistFrame pf;
        const Node* frame = member(f, "frame");
        const Node* offset = member(f, "offset");
        const Node* rotated = member(f, "rotated");
        const Node* colorRect = member(f, "sourceColorRect");
        const Node* size = member(f, "sourceSize");
        if (!frame || !offset || !rotated || !colorRect || !size) return out;
        if (!parseRect(frame->text, pf.frame) || !parseRect(colorRect->text, pf.sourceColorRect) ||
            std::sscanf(offset->text.c_str(), "{%lf,%lf}", &pf.offsetX, &pf.offsetY) != 2 ||
            std::sscanf(size->text.c_str(), "{%d,%d}", &pf.sourceW, &pf.sourceH) != 2)
            return out;
        pf.rotated = rotated->tag == "true";
        out.frames[name] = pf;
    }
    const Node* format = member(*meta, "format");
    const Node* tex = member(*meta, "textureFileName");
    const Node* size = member(*meta, "size");
    if (!format || !tex || !size || std::sscanf(size->text.c_str(), "{%d,%d}", &out.width, &out.height) != 2)
        return out;
    out.format = std::atoi(format->text.c_str());
    out.textureFileName = tex->text;
    // Set last, so a true value means that every field above was read.
    out.ok = true;
    return out;
}

}  // namespace agtest
