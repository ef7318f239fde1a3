#include "engine/textures/PropertyList.h"

#include "engine/textures/PlistEvents.h"

namespace eng {

namespace {

constexpr size_t kDictRoom = 8;

// Files the values into a tree; containers being filled sit on `open_`.
class TreeSink {
public:
    void open(PlistValue::Kind kind, const std::string*) {
        PlistValue v;
        v.kind = kind;
        // Room for a frame's members at once (an atlas is mostly small dictionaries).
        if (kind == PlistValue::Kind::Dict) v.keys.reserve(kDictRoom);
        v.values.reserve(kDictRoom);
        open_.push_back(std::move(v));
    }
    void close(PlistValue::Kind, std::string* key) {
        PlistValue done = std::move(open_.back());
        open_.pop_back();
        place(key) = std::move(done);
    }
    void scalar(PlistValue::Kind kind, std::string& text, std::string* key) {
        PlistValue& v = place(key);
        v.kind = kind;
        v.text = std::move(text);
    }
    void boolean(bool value, std::string* key) {
        PlistValue& v = place(key);
        v.kind = PlistValue::Kind::Boolean;
        v.boolean = value;
    }

    PlistValue root;

private:
    // Where a finished value goes, built in place: the top value, or a new member of the open
    // container.
    PlistValue& place(std::string* key) {
        if (open_.empty()) return root;
        PlistValue& parent = open_.back();
        if (key) parent.keys.push_back(std::move(*key));
        return parent.values.emplace_back();
    }

    std::vector<PlistValue> open_;
};

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    if (!isDict()) return nullptr;
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (keys[i] == key) return &values[i];
    return nullptr;
}

std::string PlistValue::stringFor(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    return v && v->kind == Kind::String ? v->text : fallback;
}

namespace {

template <class Read>
bool readPropertyList(const std::string& name, PlistValue& root, Read read) {
    TreeSink tree;
    if (!readPlistEvents(name, tree, read)) return false;
    root = std::move(tree.root);
    return true;
}

}  // namespace

bool parsePropertyList(const char* data, size_t size, const std::string& name, PlistValue& root) {
    return readPropertyList(name, root, [&](SaxParser& parser) { return parser.parseText(data, size); });
}

bool parsePropertyListFile(const std::string& path, PlistValue& root) {
    return readPropertyList(path, root, [&](SaxParser& parser) { return parser.parse(path); });
}

}  // namespace eng
