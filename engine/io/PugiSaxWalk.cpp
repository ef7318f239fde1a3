#include "engine/io/PugiSaxWalk.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

namespace eng {

namespace {

// In place: no copies of names or values. Entities are decoded here (decodeReferences), so that
// an undefined one or a reference to a character XML does not allow is seen, as expat sees it.
constexpr unsigned kParseOptions = pugi::parse_fragment | pugi::parse_cdata | pugi::parse_ws_pcdata |
                                   pugi::parse_eol | pugi::parse_wconv_attribute | pugi::parse_comments |
                                   pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(unsigned char c) { return unsigned((c | 0x20) - 'a') < 26u || c == '_' || c == ':'; }

bool isNameChar(unsigned char c) { return isNameStart(c) || unsigned(c - '0') < 10u || c == '-' || c == '.'; }

// A name made of ASCII name characters only (others are left to expat's tables).
bool isAsciiName(const char* s) {
    if (!isNameStart(static_cast<unsigned char>(*s))) return false;
    while (*++s)
        if (!isNameChar(static_cast<unsigned char>(*s))) return false;
    return true;
}

bool isXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether the bytes are well-formed UTF-8 of characters XML allows; `ascii` says whether they were
// all ASCII.
bool isXmlText(const char* text, size_t n, bool& ascii) {
    ascii = true;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = s + n;
    while (s < end) {
        // Eight plain ASCII bytes at a time: none with the high bit, none below a space.
        if (end - s >= 8) {
            uint64_t v;
            std::memcpy(&v, s, 8);
            constexpr uint64_t kHigh = 0x8080808080808080ull, kSpaces = 0x2020202020202020ull;
            if ((v & kHigh) == 0 && (((v | kHigh) - kSpaces) & kHigh) == kHigh) {
                s += 8;
                continue;
            }
        }
        const unsigned char c = *s;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++s;
            continue;
        }
        ascii = false;
        uint32_t cp;
        int more;
        if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            more = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            more = 3;
        } else {
            return false;
        }
        if (end - s <= more) return false;
        for (int i = 1; i <= more; ++i) {
            if ((s[i] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (s[i] & 0x3F);
        }
        // Overlong forms and code points beyond Unicode.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (!isXmlChar(cp)) return false;
        s += more + 1;
    }
    return true;
}

char* putUtf8(char* out, uint32_t cp) {
    if (cp < 0x80) {
        *out++ = char(cp);
    } else if (cp < 0x800) {
        *out++ = char(0xC0 | cp >> 6);
        *out++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | cp >> 12);
        *out++ = char(0x80 | (cp >> 6 & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    } else {
        *out++ = char(0xF0 | cp >> 18);
        *out++ = char(0x80 | (cp >> 12 & 0x3F));
        *out++ = char(0x80 | (cp >> 6 & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    return out;
}

// One reference at `s` (just after its "&"): the character it stands for, and where it ends
// (after its ";"). False for anything but the five predefined entities and character references
// to characters XML allows.
bool readReference(const char* s, uint32_t& cp, const char*& after) {
    static const struct {
        const char* name;
        char value;
    } kEntities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
    if (*s == '#') {
        ++s;
        const bool hex = *s == 'x';
        if (hex) ++s;
        uint32_t value = 0;
        const char* digits = s;
        for (;; ++s) {
            unsigned d;
            const unsigned char c = static_cast<unsigned char>(*s);
            if (unsigned(c - '0') < 10u)
                d = unsigned(c - '0');
            else if (hex && unsigned((c | 0x20) - 'a') < 6u)
                d = unsigned((c | 0x20) - 'a' + 10);
            else
                break;
            value = value * (hex ? 16 : 10) + d;
            if (value > 0x10FFFF) return false;
        }
        if (s == digits || *s != ';' || !isXmlChar(value)) return false;
        cp = value;
        after = s + 1;
        return true;
    }
    for (const auto& e : kEntities) {
        const size_t n = std::strlen(e.name);
        if (std::strncmp(s, e.name, n) == 0) {
            cp = static_cast<unsigned char>(e.value);
            after = s + n;
            return true;
        }
    }
    return false;
}

// Decodes the references of a value in place (it only shrinks); its length after, or -1 when
// one of them is not one this reader vouches for.
long decodeReferences(char* s) {
    char* amp = std::strchr(s, '&');
    if (!amp) return long(std::strlen(s));
    char* out = amp;
    const char* in = amp;
    while (*in) {
        if (*in != '&') {
            *out++ = *in++;
            continue;
        }
        uint32_t cp = 0;
        const char* after = nullptr;
        if (!readReference(in + 1, cp, after)) return -1;
        out = putUtf8(out, cp);
        in = after;
    }
    *out = '\0';
    return long(out - s);
}

// Checks a value or text of the tree in place (the document's characters are already known to be
// good) and decodes its references: its length after, or -1 when expat would not read it alike
// (an unknown reference, "<" in an attribute's value, "]]>" in text).
long checkValue(char* s, bool attribute) {
    // Values are short: one pass up to the first reference, if any.
    char* p = s;
    for (;; ++p) {
        const char c = *p;
        if (c == '\0') return long(p - s);
        if (c == '&') break;
        if (attribute ? c == '<' : c == ']' && p[1] == ']' && p[2] == '>') return -1;
    }
    if (attribute ? std::strchr(p, '<') != nullptr : std::strstr(p, "]]>") != nullptr) return -1;
    const long rest = decodeReferences(p);
    return rest < 0 ? -1 : long(p - s) + rest;
}

// A short hash of a name, for finding repeated ones: its length and its first and last bytes.
uint32_t nameKey(const char* s) {
    const size_t n = std::strlen(s);
    return n == 0 ? 0u : uint32_t(n * 31 + static_cast<unsigned char>(s[0]) * 7 + static_cast<unsigned char>(s[n - 1]));
}

char* mutableText(pugi::xml_node node) { return const_cast<char*>(node.value()); }

bool isBlank(const char* s) {
    while (isSpace(*s)) ++s;
    return *s == '\0';
}

bool isPubidChar(unsigned char c) {
    return c == ' ' || c == '\r' || c == '\n' || unsigned((c | 0x20) - 'a') < 26u || unsigned(c - '0') < 10u ||
           std::strchr("-'()+,./:=?;!*#@$_%", c) != nullptr;
}

// A quoted literal at `s`: false when it is not closed or has a character outside `allowed`.
template <class Allowed>
bool skipLiteral(const char*& s, Allowed allowed) {
    const char quote = *s;
    if (quote != '"' && quote != '\'') return false;
    const char* end = std::strchr(s + 1, quote);
    if (!end) return false;
    for (const char* c = s + 1; c < end; ++c)
        if (!allowed(static_cast<unsigned char>(*c))) return false;
    s = end + 1;
    return true;
}

// A document type naming only its root and, optionally, an external subset (which expat does
// not fetch): "name", "name SYSTEM 'uri'", "name PUBLIC 'id' 'uri'". An internal subset could
// declare entities and defaults, so it is left to expat.
bool isPlainDoctype(const char* s) {
    if (!isSpace(s[-1])) return false;
    const char* nameStart = s;
    while (*s && !isSpace(*s)) ++s;
    const std::string name(nameStart, s);
    if (!isAsciiName(name.c_str())) return false;
    const char* afterName = s;
    while (isSpace(*s)) ++s;
    if (*s == '\0') return true;
    if (s == afterName) return false;
    auto anyChar = [](unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; };
    const bool system = std::strncmp(s, "SYSTEM", 6) == 0, pub = std::strncmp(s, "PUBLIC", 6) == 0;
    if (!system && !pub) return false;
    s += 6;
    if (!isSpace(*s)) return false;
    while (isSpace(*s)) ++s;
    if (pub) {
        if (!skipLiteral(s, isPubidChar) || !isSpace(*s)) return false;
        while (isSpace(*s)) ++s;
    }
    if (!skipLiteral(s, anyChar)) return false;
    while (isSpace(*s)) ++s;
    return *s == '\0';
}

}  // namespace

bool PugiSaxWalk::checkTree(pugi::xml_node root) {
    // Depth first in document order without recursion; an element's end comes after its last child.
    pugi::xml_node node = root;
    for (;;) {
        switch (node.type()) {
            case pugi::node_element: {
                const size_t first = attributes_.size();
                if (!checkElement(node)) return false;
                events_.push_back(Event{Event::kStart, node.name(), first});
                if (pugi::xml_node child = node.first_child()) {
                    node = child;
                    continue;
                }
                events_.push_back(Event{Event::kEnd, node.name(), 0});
                break;
            }
            case pugi::node_pcdata: {
                char* text = mutableText(node);
                const long n = checkValue(text, false);
                if (n < 0) return false;
                if (n > 0) events_.push_back(Event{Event::kText, text, size_t(n)});
                break;
            }
            case pugi::node_cdata: {
                const char* text = node.value();
                const size_t n = std::strlen(text);
                if (n > 0) events_.push_back(Event{Event::kText, text, n});
                break;
            }
            case pugi::node_comment: {
                const char* text = node.value();
                const size_t n = std::strlen(text);
                if (std::strstr(text, "--") || (n > 0 && text[n - 1] == '-')) return false;
                break;
            }
            default: return false;  // processing instructions, document types, declarations: expat's
        }
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            events_.push_back(Event{Event::kEnd, node.name(), 0});
        }
        if (node == root) return true;
        node = node.next_sibling();
    }
}

bool PugiSaxWalk::checkElement(pugi::xml_node element) {
    if (!ascii_ && !isAsciiName(element.name())) return false;
    bool first = true;
    uint64_t seen[4] = {};
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        // Attributes are apart: in place, the byte before a later name is still the space.
        // pugixml takes only name characters, so in a document of ASCII alone names need no look.
        if ((!ascii_ && !isAsciiName(name)) || (!first && !isSpace(name[-1]))) return false;
        const uint32_t hash = nameKey(name);
        first = false;
        // A repeated name: earlier names are compared only when one with the same hash bit came.
        uint64_t& word = seen[hash >> 6 & 3];
        const uint64_t bit = uint64_t(1) << (hash & 63);
        if (word & bit) {
            for (pugi::xml_attribute b = element.first_attribute(); b != a; b = b.next_attribute())
                if (std::strcmp(b.name(), name) == 0) return false;
        }
        word |= bit;
        char* value = const_cast<char*>(a.value());
        if (checkValue(value, true) < 0) return false;
        attributes_.push_back(name);
        attributes_.push_back(value);
    }
    attributes_.push_back(nullptr);
    return true;
}

bool PugiSaxWalk::check(const char* data, size_t size) {
    const bool bom = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
    int elements = 0;
    bool atStart = true, doctype = false;
    for (pugi::xml_node node = document_.first_child(); node; node = node.next_sibling()) {
        const bool first = atStart;
        atStart = false;
        switch (node.type()) {
            case pugi::node_declaration: {
                // Only where expat allows it, and only the plain form that names UTF-8.
                const char* at = data + (bom ? 3 : 0);
                if (!first || std::strncmp(at, "<?xml", 5) != 0 || !isSpace(at[5])) return false;
                pugi::xml_attribute a = node.first_attribute();
                if (!a || std::strcmp(a.name(), "version") != 0 || std::strcmp(a.value(), "1.0") != 0) return false;
                a = a.next_attribute();
                if (a && std::strcmp(a.name(), "encoding") == 0) {
                    if (::strcasecmp(a.value(), "UTF-8") != 0 || !isSpace(a.name()[-1])) return false;
                    a = a.next_attribute();
                }
                if (a && std::strcmp(a.name(), "standalone") == 0) {
                    if ((std::strcmp(a.value(), "yes") != 0 && std::strcmp(a.value(), "no") != 0) ||
                        !isSpace(a.name()[-1]))
                        return false;
                    a = a.next_attribute();
                }
                if (a) return false;
                break;
            }
            case pugi::node_pcdata:
                if (!isBlank(node.value())) return false;
                break;
            case pugi::node_doctype: {
                // Once, before the root; its text must be all of it (it holds no "<" or "[").
                const char* text = node.value();
                if (doctype || elements > 0 || std::strpbrk(text, "<[]>") || !isPlainDoctype(text)) return false;
                doctype = true;
                break;
            }
            case pugi::node_comment: {
                const char* text = node.value();
                const size_t n = std::strlen(text);
                if (std::strstr(text, "--") || (n > 0 && text[n - 1] == '-')) return false;
                break;
            }
            case pugi::node_element:
                if (++elements > 1 || !checkTree(node)) return false;
                break;
            default: return false;
        }
    }
    return elements == 1;
}

void PugiSaxWalk::deliver(SaxDelegate* delegate, void* ctx) const {
    for (const Event& e : events_) {
        switch (e.kind) {
            case Event::kStart: delegate->startElement(ctx, e.text, const_cast<const char**>(&attributes_[e.size])); break;
            case Event::kEnd: delegate->endElement(ctx, e.text); break;
            case Event::kText: delegate->textHandler(ctx, e.text, int(e.size)); break;
        }
    }
}

bool PugiSaxWalk::read(char* data, size_t size, SaxDelegate* delegate, void* ctx) {
    // Every byte of a document expat reads is UTF-8 of a character XML allows (markup included);
    // a zero byte, which would stop pugixml, is not one.
    if (size == 0 || !isXmlText(data, size, ascii_)) return false;
    // The check needs the document's first bytes as they were (a mark, the declaration's start),
    // which the parse overwrites.
    char start[16] = {};
    const size_t kept = size < sizeof start - 1 ? size : sizeof start - 1;
    std::memcpy(start, data, kept);
    // pugixml takes the last byte for its end mark and never reads it as the document's: a line
    // break after the document is that byte, so every byte of the document is parsed.
    data[size] = '\n';
    const pugi::xml_parse_result parsed =
        document_.load_buffer_inplace(data, size + 1, kParseOptions, pugi::encoding_utf8);
    events_.clear();
    attributes_.clear();
    const bool ok = parsed.status == pugi::status_ok && check(start, kept);
    if (ok && delegate) deliver(delegate, ctx);
    return ok;
}

}  // namespace eng
