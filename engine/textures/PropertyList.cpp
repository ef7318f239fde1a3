#include "engine/textures/PropertyList.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/SaxParser.h"

namespace eng {

namespace {

constexpr size_t kMaxDepth = 64;

bool isScalarElement(const char* name, PlistValue::Kind& kind) {
    static const struct {
        const char* name;
        PlistValue::Kind kind;
    } kScalars[] = {{"string", PlistValue::Kind::String}, {"integer", PlistValue::Kind::Integer},
                    {"real", PlistValue::Kind::Real},     {"date", PlistValue::Kind::Date},
                    {"data", PlistValue::Kind::Data}};
    for (const auto& s : kScalars) {
        if (std::strcmp(name, s.name) == 0) {
            kind = s.kind;
            return true;
        }
    }
    return false;
}

// Builds the tree from SAX events. Containers being filled sit on `open_`; a fault sets
// `error_` and every later event is ignored.
class PlistBuilder : public SaxDelegate {
public:
    void startElement(void*, const char* name, const char**) override {
        if (!error_.empty()) return;
        if (std::strcmp(name, "plist") == 0) {
            if (!open_.empty() || inPlist_) fail("misplaced <plist>");
            inPlist_ = true;
            return;
        }
        if (inText_) return fail(std::string("<") + name + "> inside a text element");
        PlistValue::Kind kind;
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            if (open_.size() >= kMaxDepth) return fail("nested too deeply");
            PlistValue v;
            v.kind = name[0] == 'd' ? PlistValue::Kind::Dict : PlistValue::Kind::Array;
            open_.push_back(std::move(v));
            pendingKeys_.emplace_back();
            hasKey_.push_back(false);
        } else if (std::strcmp(name, "key") == 0 || isScalarElement(name, kind)) {
            inText_ = true;
            text_.clear();
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // Handled at the element's end.
        } else {
            fail(std::string("unknown element <") + name + ">");
        }
    }

    void endElement(void*, const char* name) override {
        if (!error_.empty()) return;
        if (std::strcmp(name, "plist") == 0) return;
        PlistValue::Kind kind;
        if (std::strcmp(name, "key") == 0) {
            inText_ = false;
            if (open_.empty() || !open_.back().isDict() || hasKey_.back()) return fail("misplaced <key>");
            pendingKeys_.back() = text_;
            hasKey_.back() = true;
        } else if (isScalarElement(name, kind)) {
            inText_ = false;
            PlistValue v;
            v.kind = kind;
            v.text = text_;
            attach(std::move(v));
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            PlistValue v;
            v.kind = PlistValue::Kind::Boolean;
            v.boolean = name[0] == 't';
            attach(std::move(v));
        } else if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            if (open_.empty()) return fail("unbalanced container");
            if (hasKey_.back()) return fail("key without a value");
            PlistValue v = std::move(open_.back());
            open_.pop_back();
            pendingKeys_.pop_back();
            hasKey_.pop_back();
            attach(std::move(v));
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

    void attach(PlistValue v) {
        if (open_.empty()) {
            if (haveRoot_) return fail("more than one top value");
            root_ = std::move(v);
            haveRoot_ = true;
            return;
        }
        PlistValue& parent = open_.back();
        if (parent.isDict()) {
            if (!hasKey_.back()) return fail("dictionary value without a key");
            parent.keys.push_back(std::move(pendingKeys_.back()));
            hasKey_.back() = false;
        }
        parent.values.push_back(std::move(v));
    }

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

bool parsePropertyList(const char* data, size_t size, const std::string& name, PlistValue& root) {
    SaxParser parser;
    parser.init("UTF-8");
    PlistBuilder builder;
    parser.setDelegate(&builder);
    bool wellFormed = parser.parseText(data, size);
    std::string error;
    if (!builder.finish(root, error) || !wellFormed) {
        log("PropertyList: \"%s\" is not a valid property list%s%s", name.c_str(), error.empty() ? "" : ": ",
            error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
