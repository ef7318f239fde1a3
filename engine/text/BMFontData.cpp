/*
 * Parses the text form of a font description line by line into BMFontData. splitLine() cuts a line
 * into a tag and its key=value pairs, parseLine() stores what the tag calls for, and LineReader
 * checks the numbers and words the errors with line number and tag. The first bad line stops the
 * parse. Order matters in the input: a page has to be declared before the glyphs that use it.
 */
#include "engine/text/BMFontData.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace eng {

namespace {

// One line: its tag and key=value pairs; values may be quoted and then hold spaces.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;
};

// Counting '\r' as a space lets files with CRLF line ends parse like the others, since
// std::getline removes just the '\n'.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// For example, page id=0 file="a b.png" gives the tag "page" and the values id -> "0" and file ->
// "a b.png". A key without '=' gets an empty value, and a repeated key keeps its last value.
FntLine splitLine(const std::string& line) {
    FntLine out;
    size_t i = 0, n = line.size();
    auto skipSpaces = [&] {
        while (i < n && isSpace(line[i])) ++i;
    };
    skipSpaces();
    while (i < n && !isSpace(line[i])) out.tag += line[i++];
    while (true) {
        skipSpaces();
        if (i >= n) break;
        std::string key;
        while (i < n && !isSpace(line[i]) && line[i] != '=') key += line[i++];
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                ++i;
                while (i < n && line[i] != '"') value += line[i++];
                // Steps over the closing quote; a value whose quote is never closed runs to the
                // end of the line.
                if (i < n) ++i;
            } else {
                while (i < n && !isSpace(line[i])) value += line[i++];
            }
        }
        // A stray '=' yields an empty key: its value is read, so the scan moves on, and then
        // dropped.
        if (!key.empty()) out.values[key] = value;
    }
    return out;
}

// Reads numbers from one split line and reports failures into the caller's error string. It holds
// references to both, so it must not outlive them.
class LineReader {
public:
    LineReader(const FntLine& line, int lineNo, std::string& error) : line_(line), lineNo_(lineNo), error_(error) {}

    // Reads the integer under `key`; a missing key gives `fallback` unless `required`.
    bool integer(const char* key, long& out, bool required, long fallback = 0) {
        auto it = line_.values.find(key);
        if (it == line_.values.end()) {
            if (!required) {
                out = fallback;
                return true;
            }
            return fail(std::string("missing ") + key);
        }
        const std::string& s = it->second;
        // strtol reports overflow through errno and does not clear it on success, so an older
        // value has to be reset first.
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, 10);
        // The empty check is separate because strtol on "" also stops at the terminator. "12px"
        // fails as *end is 'p'. The bound of a million either way keeps the later casts to int and
        // float exact.
        if (s.empty() || *end != '\0' || errno == ERANGE || v < -1000000 || v > 1000000) {
            return fail(std::string("bad number for ") + key + " \"" + s + "\"");
        }
        out = v;
        return true;
    }

    // Returns false so that a caller can report and leave in one statement.
    bool fail(const std::string& what) {
        std::ostringstream msg;
        msg << "line " << lineNo_ << " (" << line_.tag << "): " << what;
        error_ = msg.str();
        return false;
    }

private:
    const FntLine& line_;
    int lineNo_;
    std::string& error_;
};

bool parseLine(const FntLine& line, int lineNo, BMFontData& out, bool& sawCommon, std::string& error) {
    LineReader r(line, lineNo, error);
    if (line.tag == "common") {
        long lineHeight, base, scaleW, scaleH;
        // Without a base the baseline falls to the bottom of the line, as the fallback is the line
        // height just read; scaleW and scaleH fall back to 0.
        if (!r.integer("lineHeight", lineHeight, true) || !r.integer("base", base, false, lineHeight) ||
            !r.integer("scaleW", scaleW, false) || !r.integer("scaleH", scaleH, false)) {
            return false;
        }
        if (lineHeight <= 0) return r.fail("line height must be positive");
        out.lineHeight = float(lineHeight);
        out.base = float(base);
        out.scaleW = int(scaleW);
        out.scaleH = int(scaleH);
        sawCommon = true;
    } else if (line.tag == "page") {
        long id;
        if (!r.integer("id", id, true)) return false;
        auto file = line.values.find("file");
        if (file == line.values.end() || file->second.empty()) return r.fail("missing file");
        out.pageFiles[int(id)] = file->second;
    } else if (line.tag == "char") {
        long id, x, y, w, h, xo, yo, xa, page;
        if (!r.integer("id", id, true) || !r.integer("x", x, true) || !r.integer("y", y, true) ||
            !r.integer("width", w, true) || !r.integer("height", h, true) || !r.integer("xoffset", xo, true) ||
            !r.integer("yoffset", yo, true) || !r.integer("xadvance", xa, true) || !r.integer("page", page, false)) {
            return false;
        }
        // Offsets and advances may be negative, the rectangle may not. Zero width or height is
        // accepted, which suits a space.
        if (w < 0 || h < 0 || x < 0 || y < 0) return r.fail("negative glyph rectangle");
        // A negative id would wrap to a huge code point in the cast to char32_t below.
        if (id < 0) return r.fail("negative glyph id");
        // Looks among the pages read so far, so a page line further down does not help. A glyph
        // line without a page means page 0.
        if (!out.pageFiles.count(int(page))) return r.fail("glyph on undeclared page " + std::to_string(page));
        BMFontGlyph g;
        g.rect = Rect(float(x), float(y), float(w), float(h));
        g.xOffset = float(xo);
        g.yOffset = float(yo);
        g.xAdvance = float(xa);
        g.page = int(page);
        // A later line with the same id replaces the earlier glyph.
        out.glyphs[char32_t(id)] = g;
    } else if (line.tag == "kerning") {
        long first, second, amount;
        if (!r.integer("first", first, true) || !r.integer("second", second, true) ||
            !r.integer("amount", amount, true)) {
            return false;
        }
        if (first < 0 || second < 0) return r.fail("negative glyph id");
        out.kernings[BMFontData::kerningKey(char32_t(first), char32_t(second))] = float(amount);
    }
    // "info", "chars", "kernings" and unknown lines carry nothing the layout needs.
    return true;
}

}  // namespace

bool parseBMFont(const std::string& text, BMFontData& out, std::string& error) {
    // Starts from empty data, so nothing of an earlier parse survives. After a failure it may hold
    // the lines read before the bad one.
    out = BMFontData();
    if (text.compare(0, 3, "BMF") == 0) {
        error = "binary form is not supported";
        return false;
    }
    bool sawCommon = false;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++lineNo;
        FntLine line = splitLine(raw);
        if (line.tag.empty()) continue;
        if (!parseLine(line, lineNo, out, sawCommon, error)) return false;
    }
    // Checked after the loop because the common line may stand anywhere. Empty text also ends
    // here.
    if (!sawCommon) {
        error = "no common line";
        return false;
    }
    if (out.pageFiles.empty()) {
        error = "no page";
        return false;
    }
    return true;
}

}  // namespace eng
