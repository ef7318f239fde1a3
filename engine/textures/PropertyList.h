#pragma once
// XML property lists (the format of atlas descriptions) read into a small value tree.
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct PlistValue {
    enum class Kind { String, Integer, Real, Boolean, Date, Data, Array, Dict };

    Kind kind = Kind::String;
    std::string text;      // the element's text for the scalar kinds
    bool boolean = false;  // for Boolean
    // Dict: keys[i] names values[i], in document order. Array: values only.
    std::vector<std::string> keys;
    std::vector<PlistValue> values;

    bool isDict() const { return kind == Kind::Dict; }
    // The first member called `key` of a dictionary; null when absent or not a dictionary.
    const PlistValue* find(const std::string& key) const;
    // The member's text when it is a string, else `fallback`.
    std::string stringFor(const std::string& key, const std::string& fallback = "") const;
};

// Parses the document's top value. False with a log line naming `name` when the text is not a
// well-formed property list (unknown element, value without key, nesting deeper than 64).
bool parsePropertyList(const char* data, size_t size, const std::string& name, PlistValue& root);
// The same for a file (a full path or a name in the search paths), read straight into the
// parser's buffer.
bool parsePropertyListFile(const std::string& path, PlistValue& root);

}  // namespace eng
