#include "engine/textures/PropertyList.h"

#include "engine/base/Log.h"
#include "engine/io/SaxParser.h"

namespace eng {

namespace {

constexpr size_t kMaxDepth = 64;
constexpr size_t kDictRoom = 8;

// The elements of the format; everything else is unknown.
enum class Element { Plist, Dict, Array, Key, String, Integer, Real, Date, Data, True, False, Unknown };

// Whether `n` is exactly `word`; inlined for the short literal names of the format.
template <size_t N>
bool is(const char* n, const char (&word)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (n[i] != word[i]) return false;  // stops at n's end too: word[i] is never NUL before N - 1
    return true;
}

// The first letter picks the candidates, so each event costs one short comparison or two.
Element classify(const char* n) {
    switch (n[0]) {
        case 'p': return is(n, "plist") ? Element::Plist : Element::Unknown;
        case 'd':
            if (is(n, "dict")) return Element::Dict;
            if (is(n, "date")) return Element::Date;
            return is(n, "data") ? Element::Data : Element::Unknown;
        case 'a': return is(n, "array") ? Element::Array : Element::Unknown;
        case 'k': return is(n, "key") ? Element::Key : Element::Unknown;
        case 's': return is(n, "string") ? Element::String : Element::Unknown;
        case 'i': return is(n, "integer") ? Element::Integer : Element::Unknown;
        case 'r': return is(n, "real") ? Element::Real : Element::Unknown;
        case 't': return is(n, "true") ? Element::True : Element::Unknown;
        case 'f': return is(n, "false") ? Element::False : Element::Unknown;
        default: return Element::Unknown;
    }
}

// The value kind of a scalar element (string, integer, real, date, data).
bool scalarKind(Element e, PlistValue::Kind& kind) {
    switch (e) {
        case Element::String: kind = PlistValue::Kind::String; return true;
        case Element::Integer: kind = PlistValue::Kind::Integer; return true;
        case Element::Real: kind = PlistValue::Kind::Real; return true;
        case Element::Date: kind = PlistValue::Kind::Date; return true;
        case Element::Data: kind = PlistValue::Kind::Data; return true;
        default: return false;
    }
}

// Builds the tree from SAX events. Containers being filled sit on `open_`; a fault sets
// `error_` and every later event is ignored.
class PlistBuilder : public SaxDelegate {
public:
    void startElement(void*, const char* name, const char**) override {
        // Kept for the element's end, which then needs no second look at the name.
        const Element e = classify(name);
        elements_.push_back(e);
        if (!error_.empty()) return;
        if (e == Element::Plist) {
            if (!open_.empty() || inPlist_) fail("misplaced <plist>");
            inPlist_ = true;
            return;
        }
        if (inText_) return fail(std::string("<") + name + "> inside a text element");
        PlistValue::Kind kind;
        if (e == Element::Dict || e == Element::Array) {
            if (open_.size() >= kMaxDepth) return fail("nested too deeply");
            PlistValue v;
            v.kind = e == Element::Dict ? PlistValue::Kind::Dict : PlistValue::Kind::Array;
            // Room for a frame's members at once (an atlas is mostly small dictionaries).
            if (e == Element::Dict) v.keys.reserve(kDictRoom);
            v.values.reserve(kDictRoom);
            open_.push_back(std::move(v));
            pendingKeys_.emplace_back();
            hasKey_.push_back(false);
        } else if (e == Element::Key || scalarKind(e, kind)) {
            inText_ = true;
            text_.clear();
        } else if (e == Element::True || e == Element::False) {
            // Handled at the element's end.
        } else {
            fail(std::string("unknown element <") + name + ">");
        }
    }

    void endElement(void*, const char* name) override {
        // Ends come in the reverse order of their starts.
        Element e;
        if (elements_.empty()) {
            e = classify(name);
        } else {
            e = elements_.back();
            elements_.pop_back();
        }
        if (!error_.empty()) return;
        PlistValue::Kind kind;
        if (e == Element::Plist) return;
        if (e == Element::Key) {
            inText_ = false;
            if (open_.empty() || !open_.back().isDict() || hasKey_.back()) return fail("misplaced <key>");
            pendingKeys_.back() = std::move(text_);
            hasKey_.back() = true;
        } else if (scalarKind(e, kind)) {
            inText_ = false;
            if (PlistValue* v = nextSlot()) {
                v->kind = kind;
                v->text = std::move(text_);
            }
        } else if (e == Element::True || e == Element::False) {
            if (PlistValue* v = nextSlot()) {
                v->kind = PlistValue::Kind::Boolean;
                v->boolean = e == Element::True;
            }
        } else if (e == Element::Dict || e == Element::Array) {
            if (open_.empty()) return fail("unbalanced container");
            if (hasKey_.back()) return fail("key without a value");
            PlistValue done = std::move(open_.back());
            open_.pop_back();
            pendingKeys_.pop_back();
            hasKey_.pop_back();
            if (PlistValue* v = nextSlot()) *v = std::move(done);
        }
    }

    void textHandler(void*, const char* s, int len) override {
        if (error_.empty() && inText_ && len > 0) text_.append(s, static_cast<size_t>(len));
    }

    bool finish(PlistValue& root, std::string& error) {
        if (error_.empty() && !haveRoot_) error_ = "no value";
        if (error_.empty() && !open_.empty()) error_ = "unclosed container";
        error = error_;
        if (!error_.empty()) return false;
        root = std::move(root_);
        return true;
    }

private:
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }

    // Where a finished value goes, built in place: the top value, or a new member of the open
    // container. Null after a fault.
    PlistValue* nextSlot() {
        if (open_.empty()) {
            if (haveRoot_) {
                fail("more than one top value");
                return nullptr;
            }
            haveRoot_ = true;
            return &root_;
        }
        PlistValue& parent = open_.back();
        if (parent.isDict()) {
            if (!hasKey_.back()) {
                fail("dictionary value without a key");
                return nullptr;
            }
            parent.keys.push_back(std::move(pendingKeys_.back()));
            hasKey_.back() = false;
        }
        return &parent.values.emplace_back();
    }

    std::vector<Element> elements_;  // of the elements open, outermost first
    std::vector<PlistValue> open_;
    std::vector<std::string> pendingKeys_;
    std::vector<bool> hasKey_;
    PlistValue root_;
    bool haveRoot_ = false;
    bool inPlist_ = false;
    bool inText_ = false;
    std::string text_;
    std::string error_;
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

// Reads one document with the thread's parser through `read(parser)`, then files the tree.
template <class Read>
bool readPropertyList(const std::string& name, PlistValue& root, Read read) {
    ThreadSaxParser parser;
    parser->init("UTF-8");
    PlistBuilder builder;
    parser->setDelegate(&builder);
    const bool wellFormed = read(*parser);
    std::string error;
    if (!builder.finish(root, error) || !wellFormed) {
        log("PropertyList: \"%s\" is not a valid property list%s%s", name.c_str(), error.empty() ? "" : ": ",
            error.c_str());
        return false;
    }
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
