#pragma once
// Event-driven XML reading on expat: element starts with their attributes, element ends and
// text go to a SaxDelegate as the document is read.
#include <cstddef>
#include <string>

#include "engine/io/SaxDelegate.h"

namespace eng {

class SaxParser {
public:
    // Only "UTF-8" (in any letter case) is accepted; false for any other encoding.
    bool init(const char* encoding);
    void setDelegate(SaxDelegate* delegate) { delegate_ = delegate; }

    // Reads the file through FileUtils and parses it. False when it is missing or not well-formed
    // (logged); events up to the fault have been reported by then.
    bool parse(const std::string& fullPath);
    bool parseText(const char* data, size_t length);

private:
    bool parseNamed(const char* data, size_t length, const std::string& name);

    SaxDelegate* delegate_ = nullptr;
    bool initialised_ = false;
};

}  // namespace eng
