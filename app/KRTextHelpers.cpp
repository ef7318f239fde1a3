/*
 * Converts id sets to and from comma-separated text, and shortens names to a width. Both label
 * functions share limit(), which measures with the system font and differs between them only in
 * the ellipsis and the logging.
 */
#include "app/KRTextHelpers.h"

#include <cstdlib>
#include <vector>

#include "app/KRSaturating.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/text/Utf8.h"

void intsTostr(const std::set<int>& values, std::string& out) {
    out.clear();
    for (int v : values) {
        if (!out.empty()) out += ", ";
        out += std::to_string(v);
    }
}

namespace {

// atoi's reading without its undefined overflow: out-of-range values saturate.
int leadingInt(const std::string& piece) { return clampToInt(std::strtol(piece.c_str(), nullptr, 10)); }

float measure(const std::string& text, int fontSize) {
    return eng::Label::systemFontTextWidth(text, "", static_cast<float>(fontSize));
}

std::string limit(const std::string& text, int fontSize, int maxWidth, const std::string& ellipsis, bool verbose) {
    // Nothing fits a width of zero or less, so not even the ellipsis is returned.
    if (maxWidth <= 0) return "";
    const float limitWidth = static_cast<float>(maxWidth);
    const float full = measure(text, fontSize);
    if (verbose) eng::log("%s %.2f", text.c_str(), full);
    if (full <= limitWidth) return text;
    // Every leading part with the ellipsis measured in one pass; then shorter parts, one
    // character at a time: a cut never splits a character.
    const std::vector<float> widths =
        eng::Label::systemFontLeadingWidths(text, ellipsis, "", static_cast<float>(fontSize));
    // keep is a byte length, and each step moves it back to a character start: for "a" followed by
    // a two-byte character it goes from 3 to 1, then to 0.
    for (size_t keep = text.size(); keep > 0;) {
        keep = eng::utf8CutPoint(text, keep - 1);
        // widths is indexed by the byte length of the leading part, with the ellipsis already
        // included in each entry.
        const float w = widths[keep];
        if (verbose) eng::log("%s %.2f", (text.substr(0, keep) + ellipsis).c_str(), w);
        if (w > 0.f && w <= limitWidth) return text.substr(0, keep) + ellipsis;
    }
    // Reached when no entry fits, so the result may be wider than maxWidth.
    return ellipsis;
}

}  // namespace

void strToInts(const char* text, std::set<int>& out) {
    if (text == nullptr) return;
    const std::string all(text);
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop; "1,,5" gives the pieces "1", ""
    // and "5" and adds 1 and 5.
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        // A piece with no leading number, such as "x", adds 0; the set drops repeated values.
        if (comma > start) out.insert(leadingInt(all.substr(start, comma - start)));
        start = comma + 1;
    }
}

std::string getLimitedLabel(const std::string& text, int fontSize, int maxWidth) {
    return limit(text, fontSize, maxWidth, "...", false);
}

std::string getLimitedLabel2(const std::string& text, int fontSize, int maxWidth, const std::string& ellipsis) {
    const std::string result = limit(text, fontSize, maxWidth, ellipsis, true);
    eng::log("<-- %s", result.c_str());
    return result;
}
