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
    // Parses `data` (`size` bytes, changed in place) and, when the document is one expat would read the same way, reports its
    // events to `delegate` with `ctx` and returns true. False: nothing was reported.
    bool read(char* data, size_t size, SaxDelegate* delegate, void* ctx);

private:
    bool check(const char* data, size_t size);
    bool checkElement(pugi::xml_node element);
    bool checkContent(pugi::xml_node node);
    void deliver(pugi::xml_node root, SaxDelegate* delegate, void* ctx);

    pugi::xml_document document_;
    std::vector<const char*> attributes_;
    std::vector<pugi::xml_node> stack_;
};

}  // namespace eng
