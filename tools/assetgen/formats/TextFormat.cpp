/*
 * Formats numbers and escapes text for the writers, one value at a time and with no shared state.
 */
#include "formats/TextFormat.h"

#include <cmath>
#include <cstdio>

namespace ag {

std::string formatNumber(double v) {
    double rounded = std::round(v * 1000.0) / 1000.0;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", rounded);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The trimming of zeros stops at the decimal point, so 12.250 gives 12.25, while 100.000 gives
    // "100." and loses only the point here.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace ag
