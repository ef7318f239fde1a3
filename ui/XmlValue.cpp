#include "ui/XmlValue.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Skips white space and reads an optional sign; returns the first character after them.
const char* skipToNumber(const char* p, bool& negative) {
    while (isSpace(*p)) ++p;
    negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    return p;
}

// Rounding to the nearest float: a value less than half a step (2^103) above the largest float
// still rounds down to it; from half a step on (the tie goes to the even one) it is infinite.
float narrowToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kHalfStep = 0x1p103;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const bool negative = value < 0;
    const double magnitude = negative ? -value : value;
    if (magnitude >= kMax + kHalfStep) return negative ? -kInfinity : kInfinity;
    if (magnitude > kMax) return negative ? -float(kMax) : float(kMax);
    return static_cast<float>(value);
}

// Whether the number digits[.digits][e[+-]digits] in [p, q) is below 1 in size: the decimal place
// of its first non-zero digit (units 0, tenths -1), moved by the exponent, is below the units.
bool belowOne(const char* p, const char* q) {
    const char* end = std::find_if(p, q, [](char c) { return c == 'e' || c == 'E'; });
    long long place = std::find(p, end, '.') - p - 1;  // of the first digit
    for (const char* d = p; d < end; ++d) {
        if (*d == '.') continue;
        if (*d != '0') {
            long long exponent = 0;
            const char* e = end + (end < q ? 1 : 0);
            const bool negative = e < q && *e == '-';
            if (e < q && (*e == '+' || *e == '-')) ++e;
            for (; e < q; ++e) exponent = std::min(exponent * 10 + (*e - '0'), 1LL << 40);
            return place + (negative ? -exponent : exponent) < 0;
        }
        --place;
    }
    return true;
}

}  // namespace

float xmlToFloat(const char* text) {
    if (!text) return 0.f;
    bool negative = false;
    const char* p = skipToNumber(text, negative);
    // Longest prefix of the form digits[.digits][e[+-]digits] (at least one mantissa digit).
    const char* q = p;
    bool mantissa = false;
    while (isDigit(*q)) { ++q; mantissa = true; }
    if (*q == '.') {
        ++q;
        while (isDigit(*q)) { ++q; mantissa = true; }
    }
    if (!mantissa) return 0.f;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (isDigit(*e)) {
            while (isDigit(*e)) ++e;
            q = e;
        }
    }
    double value = 0.0;
    auto result = std::from_chars(p, q, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond double: below 1 it is too small (0), otherwise too large.
        value = belowOne(p, q) ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        return 0.f;
    }
    if (negative) value = -value;
    return narrowToFloat(value);
}

int32_t xmlToInt(const char* text) {
    if (!text) return 0;
    bool negative = false;
    const char* p = skipToNumber(text, negative);
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    while (isDigit(*p)) {
        value = value * 10 + (*p - '0');
        if (value > kLimit) value = kLimit;  // saturate; further digits cannot bring it back
        ++p;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool xmlToBool(const char* text) { return text && std::strcmp(text, "true") == 0; }
