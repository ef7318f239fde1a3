#pragma once
// The fast way of reading a document for a SaxDelegate: pugixml parses the bytes in place, the
// tree is checked against the rules the expat reader applies, and only then is it walked into
// the delegate's call-backs. A document the check cannot vouch for (a fault, a document type,
// entities other than the five predefined and character references, names outside ASCII, an
// encoding other than UTF-8) is left to expat, which then reports events and faults as always.
#include <cstddef>
#include <vector>

#include <pugixml.hpp>

#include "engine/io/SaxDelegate.h"

namespace eng {

class PugiSaxWalk {
public:
    // Parses `data` (`size` bytes, changed in place, with one more writable byte after them) and,
    // when the document is one expat would
    // read the same way, reports its events to `delegate` with `ctx` and returns true. False:
    // nothing was reported.
    bool read(char* data, size_t size, SaxDelegate* delegate, void* ctx);

private:
    // One event of the checked document, in document order: an element's start (its attributes
    // are attributes_[first, first + 2 * count) followed by a null), its end, or a text run.
    struct Event {
        enum Kind : unsigned char { kStart, kEnd, kText } kind;
        const char* text;  // the element's name, or the text
        size_t size;       // the text's length, or the start's first attribute slot
    };

    bool check(const char* data, size_t size);
    bool checkElement(pugi::xml_node element);
    // Checks the root element and everything below it, recording their events.
    bool checkTree(pugi::xml_node root);
    void deliver(SaxDelegate* delegate, void* ctx) const;

    pugi::xml_document document_;
    bool ascii_ = false;  // the document is ASCII alone
    std::vector<const char*> attributes_;
    std::vector<Event> events_;
};

}  // namespace eng
