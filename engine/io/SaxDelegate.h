#pragma once
// Receives the events of a SaxParser. `ctx` is the parser that reports them.

namespace eng {

class SaxDelegate {
public:
    virtual ~SaxDelegate() = default;
    // `atts`: null-terminated array alternating attribute name and value, in document order.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    // Character data, possibly split over several calls; `s` is not null-terminated.
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

}  // namespace eng
