#include "engine/io/InPlaceSaxReader.h"

#include <cstring>
#include <strings.h>

namespace eng {

namespace {

// Byte classes for the scan: a name's first byte, its later bytes, blanks, and the bytes that
// end a plain run of an attribute's value.
enum : unsigned char { kNameStart = 1, kNameChar = 2, kSpace = 4, kValueStop = 8 };

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        for (int c = 'a'; c <= 'z'; ++c) of[c] = of[c - 'a' + 'A'] = kNameStart | kNameChar;
        of[int('_')] = of[int(':')] = kNameStart | kNameChar;
        for (int c = '0'; c <= '9'; ++c) of[c] = kNameChar;
        of[int('-')] = of[int('.')] = kNameChar;
        of[int(' ')] = of[int('\t')] = of[int('\n')] = of[int('\r')] = kSpace;
        // A value's run ends at either quote, a reference, "<", a blank other than a space, the end.
        for (int c : {'"', '\'', '&', '<', '\t', '\n', '\0'}) of[c] |= kValueStop;
    }
};
constexpr ByteClasses kClasses;

bool has(char c, unsigned char cls) { return (kClasses.of[static_cast<unsigned char>(c)] & cls) != 0; }
bool isSpace(char c) { return has(c, kSpace); }

bool skipSpaces(char*& p) {
    char* start = p;
    while (isSpace(*p)) ++p;
    return p != start;
}

// The first byte at or after `p` that ends a plain run of text ("<", "&", "]" or the zero after
// the data), looked for 16 bytes at a time: every byte up to that zero is the document's, and
// the padding after it may be read.
char* nextTextStop(char* p) {
    typedef unsigned char Bytes16 __attribute__((vector_size(16)));
    for (;; p += 16) {
        Bytes16 v;
        std::memcpy(&v, p, 16);
        const Bytes16 stop = (Bytes16)(v == '<') | (Bytes16)(v == '&') | (Bytes16)(v == ']') | (Bytes16)(v == 0);
        uint64_t halves[2];
        std::memcpy(halves, &stop, 16);
        // The lowest byte of the first half that is set (each stop byte is 0xFF), in memory order.
        for (int h = 0; h < 2; ++h) {
            uint64_t word = halves[h];
            if (word == 0) continue;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            word = __builtin_bswap64(word);
#endif
            return p + h * 8 + __builtin_ctzll(word) / 8;
        }
    }
}

// Past a name of ASCII name characters at `p` (others are left to expat's tables); false when
// none starts there.
bool skipName(char*& p) {
    if (!has(*p, kNameStart)) return false;
    ++p;
    while (has(*p, kNameChar)) ++p;
    return true;
}

bool isXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether the bytes are well-formed UTF-8 of characters XML allows (so no zero byte); `cr` says
// whether a carriage return is among them.
bool isXmlText(const char* text, size_t n, bool& cr) {
    cr = false;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = s + n;
    while (s < end) {
        // Thirty-two plain ASCII bytes at a time (none with the high bit, none below a space
        // but tabs and line feeds), in vectors the compiler maps to the processor's own.
        if (end - s >= 32) {
            typedef unsigned char Bytes16 __attribute__((vector_size(16)));
            auto badIn = [](const unsigned char* at) {
                Bytes16 v;
                std::memcpy(&v, at, 16);
                return (Bytes16)(v >= 0x80) | ((Bytes16)(v < 0x20) & (Bytes16)(v != '\t') & (Bytes16)(v != '\n'));
            };
            const Bytes16 bad = badIn(s) | badIn(s + 16);
            uint64_t halves[2];
            std::memcpy(halves, &bad, 16);
            if ((halves[0] | halves[1]) == 0) {
                s += 32;
                continue;
            }
        }
        const unsigned char c = *s;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            cr |= c == '\r';
            ++s;
            continue;
        }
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

// Every line end ("\r\n" or a lone "\r") becomes "\n", as an XML reader sees its input; the
// new size.
size_t normaliseLineEnds(char* d, size_t n) {
    char* out = d;
    for (size_t i = 0; i < n; ++i) {
        if (d[i] == '\r') {
            *out++ = '\n';
            if (i + 1 < n && d[i + 1] == '\n') ++i;
        } else {
            *out++ = d[i];
        }
    }
    return size_t(out - d);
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
// to characters XML allows. Its UTF-8 is never longer than the reference.
bool readReference(const char* s, uint32_t& cp, const char*& after) {
    static const struct {
        const char* name;
        size_t length;
        char value;
    } kEntities[] = {{"lt;", 3, '<'}, {"gt;", 3, '>'}, {"amp;", 4, '&'}, {"apos;", 5, '\''}, {"quot;", 5, '"'}};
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
        if (std::strncmp(s, e.name, e.length) == 0) {
            cp = static_cast<unsigned char>(e.value);
            after = s + e.length;
            return true;
        }
    }
    return false;
}

// Decodes the reference after the "&" at `p` to `out`; false when this reader does not vouch for it.
bool decodeAt(char*& p, char*& out) {
    uint32_t cp = 0;
    const char* after = nullptr;
    if (!readReference(p + 1, cp, after)) return false;
    out = putUtf8(out, cp);
    p = const_cast<char*>(after);
    return true;
}

// A quoted literal at `p` whose characters all pass `allowed`; false when it is not closed.
template <class Allowed>
bool skipLiteral(char*& p, Allowed allowed) {
    const char quote = *p;
    if (quote != '"' && quote != '\'') return false;
    const char* end = std::strchr(p + 1, quote);
    if (!end) return false;
    for (const char* c = p + 1; c < end; ++c)
        if (!allowed(static_cast<unsigned char>(*c))) return false;
    p = const_cast<char*>(end) + 1;
    return true;
}

bool isPubidChar(unsigned char c) {
    return c == ' ' || c == '\r' || c == '\n' || unsigned((c | 0x20) - 'a') < 26u || unsigned(c - '0') < 10u ||
           (c != 0 && std::strchr("-'()+,./:=?;!*#@$_%", c) != nullptr);
}

// A document type at `p` ("<!DOCTYPE") naming only its root and, optionally, an external subset,
// which expat does not fetch: "name", "name SYSTEM 'uri'", "name PUBLIC 'id' 'uri'". An internal
// subset could declare entities and defaults, so it is left to expat.
bool readDoctype(char*& p) {
    char* s = p + 9;
    if (!skipSpaces(s) || !skipName(s)) return false;
    const bool spaced = skipSpaces(s);
    if (*s != '>') {
        const bool system = std::strncmp(s, "SYSTEM", 6) == 0, pub = std::strncmp(s, "PUBLIC", 6) == 0;
        if (!spaced || (!system && !pub)) return false;
        s += 6;
        if (!skipSpaces(s)) return false;
        if (pub && (!skipLiteral(s, isPubidChar) || !skipSpaces(s))) return false;
        if (!skipLiteral(s, [](unsigned char) { return true; })) return false;
        skipSpaces(s);
        if (*s != '>') return false;
    }
    p = s + 1;
    return true;
}

// A comment at `p` ("<!--"): no "--" inside, none just before its end.
bool skipComment(char*& p) {
    const char* end = std::strstr(p + 4, "--");
    if (!end || end[2] != '>') return false;
    p = const_cast<char*>(end) + 3;
    return true;
}

// `S? = S? "value"` of the declaration: the value, not terminated, and its length.
bool readPseudoValue(char*& p, const char*& value, size_t& length) {
    skipSpaces(p);
    if (*p != '=') return false;
    ++p;
    skipSpaces(p);
    const char quote = *p;
    if (quote != '"' && quote != '\'') return false;
    value = p + 1;
    const char* end = std::strchr(value, quote);
    if (!end) return false;
    length = size_t(end - value);
    p = const_cast<char*>(end) + 1;
    return true;
}

// A short hash of an attribute's name, for finding repeated ones: its length and its first and last bytes.
unsigned nameKey(const char* s, size_t n) {
    return unsigned(n * 31 + static_cast<unsigned char>(s[0]) * 7 + static_cast<unsigned char>(s[n - 1])) & 255u;
}

}  // namespace

bool InPlaceSaxReader::readDeclaration(char*& p) {
    // Only the plain form: version 1.0, then optionally UTF-8 and standalone, in that order.
    p += 5;
    const char* value;
    size_t n;
    skipSpaces(p);
    if (std::strncmp(p, "version", 7) != 0) return false;
    p += 7;
    if (!readPseudoValue(p, value, n) || n != 3 || std::strncmp(value, "1.0", 3) != 0) return false;
    bool spaced = skipSpaces(p);
    if (spaced && std::strncmp(p, "encoding", 8) == 0) {
        p += 8;
        if (!readPseudoValue(p, value, n) || n != 5 || ::strncasecmp(value, "UTF-8", 5) != 0) return false;
        spaced = skipSpaces(p);
    }
    if (spaced && std::strncmp(p, "standalone", 10) == 0) {
        p += 10;
        if (!readPseudoValue(p, value, n)) return false;
        if (!(n == 3 && std::strncmp(value, "yes", 3) == 0) && !(n == 2 && std::strncmp(value, "no", 2) == 0))
            return false;
        skipSpaces(p);
    }
    if (p[0] != '?' || p[1] != '>') return false;
    p += 2;
    return true;
}

bool InPlaceSaxReader::readProlog(char*& p) {
    bool doctype = false;
    for (;;) {
        skipSpaces(p);
        if (*p != '<') return false;  // text, or the end before any root
        if (p[1] == '?') return false;  // processing instructions: expat's
        if (p[1] != '!') return true;  // the root's start
        if (std::strncmp(p, "<!--", 4) == 0) {
            if (!skipComment(p)) return false;
        } else if (!doctype && std::strncmp(p, "<!DOCTYPE", 9) == 0) {
            if (!readDoctype(p)) return false;
            doctype = true;
        } else {
            return false;
        }
    }
}

bool InPlaceSaxReader::readStartTag(char*& p) {
    char* name = p + 1;
    char* nameEnd = name;
    if (!skipName(nameEnd)) return false;
    p = nameEnd;
    const size_t first = attributes_.size();
    bool empty = false;
    if (!readAttributes(p, first, empty)) return false;
    *nameEnd = '\0';  // a blank, "/" or ">", all read by now
    attributes_.push_back(nullptr);
    events_.push_back(Event{Event::kStart, name, first});
    if (empty) {
        events_.push_back(Event{Event::kEnd, name, 0});
    } else {
        open_.push_back(Open{name, size_t(nameEnd - name)});
    }
    return true;
}

bool InPlaceSaxReader::readAttributes(char*& p, size_t first, bool& empty) {
    unsigned char seen[32] = {};  // one bit for each name key met in this tag
    for (;;) {
        const bool spaced = skipSpaces(p);
        if (*p == '>') {
            ++p;
            return true;
        }
        if (*p == '/') {
            if (p[1] != '>') return false;
            p += 2;
            empty = true;
            return true;
        }
        // Attributes are apart from the name and from each other.
        char* name = p;
        if (!spaced || !skipName(p)) return false;
        char* nameEnd = p;
        skipSpaces(p);
        if (*p != '=') return false;
        ++p;
        skipSpaces(p);
        const char quote = *p;
        if (quote != '"' && quote != '\'') return false;
        char* value = ++p;
        char* out = p;
        // Blanks become spaces, references are decoded; "<" is not allowed. Plain runs are only
        // moved once a reference has shortened the value.
        for (;;) {
            char* run = p;
            while (!has(*p, kValueStop)) ++p;
            if (out != run) std::memmove(out, run, size_t(p - run));
            out += p - run;
            const char c = *p;
            if (c == quote) break;
            if (c == '&') {
                if (!decodeAt(p, out)) return false;
                continue;
            }
            if (c == '<' || c == '\0') return false;
            *out++ = c == '\t' || c == '\n' ? ' ' : c;  // or the other quote
            ++p;
        }
        ++p;
        *out = '\0';
        *nameEnd = '\0';  // a blank or "=", read by now
        // A repeated name: earlier ones are compared only when one with the same key came.
        const unsigned key = nameKey(name, size_t(nameEnd - name));
        if (seen[key >> 3] & (1u << (key & 7))) {
            for (size_t i = first; i < attributes_.size(); i += 2)
                if (std::strcmp(attributes_[i], name) == 0) return false;
        }
        seen[key >> 3] |= static_cast<unsigned char>(1u << (key & 7));
        attributes_.push_back(name);
        attributes_.push_back(value);
    }
}

bool InPlaceSaxReader::readEndTag(char*& p) {
    const Open& open = open_.back();
    char* name = p + 2;
    // strncmp stops at the zero byte after the data.
    if (std::strncmp(name, open.name, open.length) != 0 || has(name[open.length], kNameChar)) return false;
    p = name + open.length;
    skipSpaces(p);
    if (*p != '>') return false;
    ++p;
    events_.push_back(Event{Event::kEnd, open.name, 0});
    open_.pop_back();
    return true;
}

bool InPlaceSaxReader::readText(char*& p) {
    char* start = p;
    char* out = p;
    for (;;) {
        // A plain run up to the next byte that needs a look, moved once a reference has
        // shortened the text.
        char* run = p;
        p = nextTextStop(p);
        if (out != run) std::memmove(out, run, size_t(p - run));
        out += p - run;
        const char c = *p;
        if (c == '<') break;
        if (c == '\0') return false;  // the data ends inside an element
        if (c == '&') {
            if (!decodeAt(p, out)) return false;
        } else {  // "]"
            if (p[1] == ']' && p[2] == '>') return false;
            *out++ = *p++;
        }
    }
    if (out != start) events_.push_back(Event{Event::kText, start, size_t(out - start)});
    return true;
}

bool InPlaceSaxReader::readElements(char*& p) {
    if (!readStartTag(p)) return false;
    while (!open_.empty()) {
        if (!readText(p)) return false;
        // At a "<".
        const char c = p[1];
        if (c == '/') {
            if (!readEndTag(p)) return false;
        } else if (c == '!') {
            if (std::strncmp(p, "<!--", 4) == 0) {
                if (!skipComment(p)) return false;
            } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
                char* text = p + 9;
                const char* end = std::strstr(text, "]]>");
                if (!end) return false;
                if (end != text) events_.push_back(Event{Event::kText, text, size_t(end - text)});
                p = const_cast<char*>(end) + 3;
            } else {
                return false;
            }
        } else if (c == '?') {
            return false;  // processing instructions: expat's
        } else if (!readStartTag(p)) {
            return false;
        }
    }
    return true;
}

bool InPlaceSaxReader::readMisc(char*& p, const char* end) {
    // After the root: blanks and comments to the end of the data.
    for (;;) {
        skipSpaces(p);
        if (p == end) return true;
        if (std::strncmp(p, "<!--", 4) != 0 || !skipComment(p)) return false;
    }
}

void InPlaceSaxReader::deliver(SaxDelegate* delegate, void* ctx) const {
    for (const Event& e : events_) {
        switch (e.kind) {
            case Event::kStart: delegate->startElement(ctx, e.text, const_cast<const char**>(&attributes_[e.size])); break;
            case Event::kEnd: delegate->endElement(ctx, e.text); break;
            case Event::kText: delegate->textHandler(ctx, e.text, int(e.size)); break;
        }
    }
}

bool InPlaceSaxReader::read(char* data, size_t size, SaxDelegate* delegate, void* ctx) {
    // Every byte of a document expat reads is UTF-8 of a character XML allows (markup included);
    // so a zero byte is not one, and the zero put after the data marks its end for the scan.
    bool cr = false;
    if (size == 0 || !isXmlText(data, size, cr)) return false;
    if (cr) size = normaliseLineEnds(data, size);
    // The zero that ends the data for the scan, and padding of known bytes after it.
    std::memset(data + size, 0, kPadding);
    events_.clear();
    attributes_.clear();
    open_.clear();
    char* p = data;
    if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    // The declaration only at the very start.
    if (std::strncmp(p, "<?xml", 5) == 0 && isSpace(p[5]) && !readDeclaration(p)) return false;
    if (!readProlog(p) || !readElements(p) || !readMisc(p, data + size)) return false;
    if (delegate) deliver(delegate, ctx);
    return true;
}

}  // namespace eng
