#pragma once
// The events a SaxParser reports, as lines: "<name a=1 b=2", ">name", and one "text" line for each
// run of character data between two element events (however the reader splits it).
#include <string>
#include <vector>

#include "engine/io/SaxDelegate.h"

namespace iotest {

class SaxEventLog : public eng::SaxDelegate {
public:
    void startElement(void*, const char* name, const char** atts) override {
        endText();
        std::string line = std::string("<") + name;
        for (int i = 0; atts[i]; i += 2) line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        lines.push_back(line);
    }
    void endElement(void*, const char* name) override {
        endText();
        lines.push_back(std::string(">") + name);
    }
    void textHandler(void*, const char* s, int len) override { text_.append(s, static_cast<size_t>(len)); }
    // Closes the text run still open (call after a parse).
    void endText() {
        if (!text_.empty()) lines.push_back("text " + text_);
        text_.clear();
    }

    std::vector<std::string> lines;

private:
    std::string text_;
};

}  // namespace iotest
