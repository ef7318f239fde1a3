#pragma once
// The checks of the XML property-list format, on SAX events, shared by the readers that file a
// list: the value tree (PropertyList) and the atlas frames read straight from the events
// (AtlasDescription). PlistEvents<Sink> decides what is well formed and reports each value to the
// sink as it is placed; once it has found a fault it reports nothing more, and the sink's work is
// to be thrown away.
//
// A Sink has:
//   void open(PlistValue::Kind kind, const std::string* key);    a dictionary or array begins
//   void close(PlistValue::Kind kind, std::string* key);         ... and is placed
//   void scalar(PlistValue::Kind kind, std::string& text, std::string* key);
//   void boolean(bool value, std::string* key);
// `key` is the member's key in the enclosing dictionary, null in an array or at the top; the
// sink may move from `key` and `text`.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/SaxParser.h"
#include "engine/textures/PropertyList.h"

namespace eng {

namespace plist {

constexpr size_t kMaxDepth = 64;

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
inline Element classify(const char* n) {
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
inline bool scalarKind(Element e, PlistValue::Kind& kind) {
    switch (e) {
        case Element::String: kind = PlistValue::Kind::String; return true;
        case Element::Integer: kind = PlistValue::Kind::Integer; return true;
        case Element::Real: kind = PlistValue::Kind::Real; return true;
        case Element::Date: kind = PlistValue::Kind::Date; return true;
        case Element::Data: kind = PlistValue::Kind::Data; return true;
        default: return false;
    }
}

}  // namespace plist

template <class Sink>
class PlistEvents : public SaxDelegate {
public:
    explicit PlistEvents(Sink& sink) : sink_(sink) {
        // Room for the nesting of common lists at once.
        elements_.reserve(16);
        levels_.reserve(8);
    }

    void startElement(void*, const char* name, const char**) override {
        using plist::Element;
        // Kept for the element's end, which then needs no second look at the name.
        const Element e = plist::classify(name);
        elements_.push_back(e);
        if (!error_.empty()) return;
        if (e == Element::Plist) {
            if (depth_ != 0 || inPlist_) fail("misplaced <plist>");
            inPlist_ = true;
            return;
        }
        if (inText_) return fail(std::string("<") + name + "> inside a text element");
        PlistValue::Kind kind;
        if (e == Element::Dict || e == Element::Array) {
            if (depth_ >= plist::kMaxDepth) return fail("nested too deeply");
            kind = e == Element::Dict ? PlistValue::Kind::Dict : PlistValue::Kind::Array;
            // Levels are kept from container to container, so their keys keep their room.
            if (depth_ == levels_.size()) levels_.emplace_back();
            const std::string* key = depth_ > 0 && levels_[depth_ - 1].hasKey ? &levels_[depth_ - 1].key : nullptr;
            Level& level = levels_[depth_++];
            level.isDict = e == Element::Dict;
            level.hasKey = false;
            sink_.open(kind, key);
        } else if (e == Element::Key || plist::scalarKind(e, kind)) {
            inText_ = true;
            // A key's text goes straight to its level (which keeps the room from key to key);
            // one in the wrong place is refused at its end.
            textTo_ = e == Element::Key && depth_ > 0 ? &levels_[depth_ - 1].key : &text_;
            textTo_->clear();
        } else if (e == Element::True || e == Element::False) {
            // Handled at the element's end.
        } else {
            fail(std::string("unknown element <") + name + ">");
        }
    }

    void endElement(void*, const char* name) override {
        using plist::Element;
        // Ends come in the reverse order of their starts.
        Element e;
        if (elements_.empty()) {
            e = plist::classify(name);
        } else {
            e = elements_.back();
            elements_.pop_back();
        }
        if (!error_.empty()) return;
        PlistValue::Kind kind;
        if (e == Element::Plist) return;
        if (e == Element::Key) {
            inText_ = false;
            if (depth_ == 0 || !levels_[depth_ - 1].isDict || levels_[depth_ - 1].hasKey) return fail("misplaced <key>");
            levels_[depth_ - 1].hasKey = true;
        } else if (plist::scalarKind(e, kind)) {
            inText_ = false;
            std::string* key;
            if (slot(key)) sink_.scalar(kind, text_, key);
        } else if (e == Element::True || e == Element::False) {
            std::string* key;
            if (slot(key)) sink_.boolean(e == Element::True, key);
        } else if (e == Element::Dict || e == Element::Array) {
            if (depth_ == 0) return fail("unbalanced container");
            if (levels_[depth_ - 1].hasKey) return fail("key without a value");
            kind = levels_[depth_ - 1].isDict ? PlistValue::Kind::Dict : PlistValue::Kind::Array;
            --depth_;
            std::string* key;
            if (slot(key)) sink_.close(kind, key);
        }
    }

    void textHandler(void*, const char* s, int len) override {
        if (inText_ && len > 0 && error_.empty()) textTo_->append(s, static_cast<size_t>(len));
    }

    // The reason the list is not well formed, or "" when it is.
    const std::string& finish() {
        if (error_.empty() && !haveRoot_) error_ = "no value";
        if (error_.empty() && depth_ != 0) error_ = "unclosed container";
        return error_;
    }

private:
    struct Level {
        bool isDict = false;
        bool hasKey = false;
        std::string key;  // the pending key while hasKey
    };

    void fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }

    // Whether a finished value may be placed: as the top value, or as the next member of the
    // open container (`key` its key in a dictionary, else null). False after a fault.
    bool slot(std::string*& key) {
        key = nullptr;
        if (depth_ == 0) {
            if (haveRoot_) {
                fail("more than one top value");
                return false;
            }
            haveRoot_ = true;
            return true;
        }
        Level& parent = levels_[depth_ - 1];
        if (parent.isDict) {
            if (!parent.hasKey) {
                fail("dictionary value without a key");
                return false;
            }
            key = &parent.key;
            parent.hasKey = false;
        }
        return true;
    }

    Sink& sink_;
    std::vector<plist::Element> elements_;  // of the elements open, outermost first
    std::vector<Level> levels_;             // the containers open are levels_[0, depth_)
    size_t depth_ = 0;
    bool haveRoot_ = false;
    bool inPlist_ = false;
    bool inText_ = false;
    std::string text_;              // a scalar's text
    std::string* textTo_ = &text_;  // where the open text element's text goes
    std::string error_;
};

// Reads one document with the thread's parser through `read(parser)` into `sink`. False, with a
// log line naming `name`, when it is not a well-formed property list.
template <class Sink, class Read>
bool readPlistEvents(const std::string& name, Sink& sink, Read read) {
    ThreadSaxParser parser;
    parser->init("UTF-8");
    PlistEvents<Sink> events(sink);
    parser->setDelegate(&events);
    const bool wellFormed = read(*parser);
    const std::string& error = events.finish();
    if (!error.empty() || !wellFormed) {
        log("PropertyList: \"%s\" is not a valid property list%s%s", name.c_str(), error.empty() ? "" : ": ",
            error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
