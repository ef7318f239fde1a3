/*
 * Expands integer conversions in a format text by scanning it once from left to right, handing
 * each accepted conversion to snprintf and copying the rest.
 */
#include "ads/KRIntFormat.h"

#include <cctype>
#include <cstdio>
#include <cstring>

std::string formatInts(const std::string& format, const std::vector<int>& values) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // "%" [flags] [width] ("d" | "i"); the width is kept small so the output stays bounded.
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ 0#", format[j])) ++j;
        const size_t widthStart = j;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && j - widthStart < 2) ++j;
        const bool isInt = j < format.size() && (format[j] == 'd' || format[j] == 'i');
        // Only the '%' is copied and the scan resumes right after it, so a later conversion still
        // counts: "% %d" with 7 gives "% 7", and "%d:%d" with only 7 gives "7:%d".
        if (!isInt || next >= values.size()) {
            out += format[i++];
            continue;
        }
        // Only flags, at most two width digits and 'd' reach snprintf, so one int argument always
        // matches and the result fits the buffer.
        const std::string spec = format.substr(i, j - i) + 'd';
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, spec.c_str(), values[next++]);
        out += buffer;
        i = j + 1;
    }
    return out;
}
