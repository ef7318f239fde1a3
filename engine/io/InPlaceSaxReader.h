#pragma once
// The fast way of reading a document for a SaxDelegate: one pass over the bytes, in place, that
// takes only documents it can vouch for expat reading the same way, records their events as it
// goes and reports them once the whole document is known to be good. Anything else (a fault, a
// processing instruction, a document type with an internal subset, entities other than the five
// predefined and character references, names outside ASCII, an encoding other than UTF-8) is
// left to expat, which then reports events and faults as always.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/io/SaxDelegate.h"

namespace eng {

class InPlaceSaxReader {
public:
    // Bytes after the document that the reader may write (the first) and read (all of them):
    // text is searched 16 bytes at a time.
    static constexpr size_t kPadding = 16;

    // Reads `data` (`size` bytes, changed in place, with kPadding more bytes after them) and,
    // when the document is one expat would read the same way, reports its events to `delegate`
    // with `ctx` and returns true. False: nothing was reported.
    bool read(char* data, size_t size, SaxDelegate* delegate, void* ctx);

private:
    // One event of the document, in document order: an element's start (its attributes are
    // attributes_[first, first + 2 * count) followed by a null), its end, or a text run.
    struct Event {
        enum Kind : unsigned char { kStart, kEnd, kText } kind;
        const char* text;  // the element's name, or the text
        size_t size;       // the text's length, or the start's first attribute slot
    };
    struct Open {
        const char* name;
        size_t length;
    };

    // Each reads the construct at `p` and moves `p` past it; false when it is not one this
    // reader vouches for.
    bool readDeclaration(char*& p);
    bool readProlog(char*& p);
    bool readElements(char*& p);
    bool readStartTag(char*& p);
    bool readEndTag(char*& p);
    // Past the start tag's end; `empty` for "/>".
    bool readAttributes(char*& p, size_t first, bool& empty);
    bool readText(char*& p);
    bool readMisc(char*& p, const char* end);
    void deliver(SaxDelegate* delegate, void* ctx) const;

    std::vector<const char*> attributes_;
    std::vector<Event> events_;
    std::vector<Open> open_;
};

}  // namespace eng
