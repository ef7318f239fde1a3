/*
 * Gives typed, range-checked access to the options of one manifest line. A caller builds a reader
 * over the tokens, presets its variables with defaults, calls a getter per option and finishes
 * with reportUnused(). The getters look options up through find(), which records the key as used,
 * so a key that was never asked for is reported as unknown. A missing option leaves the caller's
 * value alone.
 */
#include "manifest/OptionReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "raster/Color.h"

namespace ag {

OptionReader::OptionReader(const std::vector<Token>& tokens, size_t first, const SourceLine& at, Diagnostics& diag)
    : at_(at), diag_(diag) {
    for (size_t i = first; i < tokens.size(); ++i) {
        // A repeat is reported but kept; find() stops at the first match, so the first value wins.
        for (const Token& seen : tokens_)
            if (seen.key == tokens[i].key) diag_.error(at_, "option '" + tokens[i].key + "' given twice");
        tokens_.push_back(tokens[i]);
    }
}

const Token* OptionReader::find(const std::string& key) {
    for (const Token& t : tokens_) {
        if (t.key == key) {
            used_.insert(key);
            return &t;
        }
    }
    return nullptr;
}

// Does not mark the key as used, so an option that is only tested here still needs a getter call.
bool OptionReader::has(const std::string& key) const {
    for (const Token& t : tokens_)
        if (t.key == key) return true;
    return false;
}

void OptionReader::getDouble(const std::string& key, double& out, double min, double max) {
    const Token* t = find(key);
    if (!t) return;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t->value.c_str(), &end);
    // Empty text needs its own test because *end is '\0' for it as well. isfinite catches nan,
    // which would pass both range comparisons. errno is cleared beforehand because strtod sets it
    // on range errors but does not reset it.
    if (!t->hasValue || t->value.empty() || *end != '\0' || errno != 0 || !std::isfinite(v) || v < min || v > max) {
        diag_.error(at_, key + " must be a number from " + std::to_string(min) + " to " + std::to_string(max) +
                             ", not '" + t->value + "'");
        return;
    }
    out = v;
}

void OptionReader::getFloat(const std::string& key, float& out, float min, float max) {
    // Starting from the current value lets a missing or refused option come back unchanged.
    double v = out;
    getDouble(key, v, min, max);
    out = static_cast<float>(v);
}

void OptionReader::getInt(const std::string& key, int& out, int min, int max) {
    const Token* t = find(key);
    if (!t) return;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(t->value.c_str(), &end, 10);
    if (!t->hasValue || t->value.empty() || *end != '\0' || errno != 0 || v < min || v > max) {
        diag_.error(at_, key + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                             ", not '" + t->value + "'");
        return;
    }
    out = static_cast<int>(v);
}

void OptionReader::getString(const std::string& key, std::string& out) {
    const Token* t = find(key);
    if (!t) return;
    if (!t->hasValue) {
        diag_.error(at_, key + " needs a value");
        return;
    }
    out = t->value;
}

void OptionReader::getColor(const std::string& key, Rgba& out) {
    const Token* t = find(key);
    if (!t) return;
    if (!parseColor(t->value, out)) diag_.error(at_, key + ": not a colour: '" + t->value + "'");
}

void OptionReader::getSize(const std::string& key, int& w, int& h) {
    const Token* t = find(key);
    if (!t) return;
    size_t x = t->value.find('x');
    std::string first = x == std::string::npos ? "" : t->value.substr(0, x);
    std::string second = x == std::string::npos ? "" : t->value.substr(x + 1);
    char* e1 = nullptr;
    char* e2 = nullptr;
    long a = std::strtol(first.c_str(), &e1, 10);
    long b = std::strtol(second.c_str(), &e2, 10);
    // Both halves must pass before either is stored. "4x5x6" fails because its second half is
    // "5x6". strtol clamps oversized numbers, which still exceed 4096.
    if (first.empty() || second.empty() || *e1 != '\0' || *e2 != '\0' || a < 1 || b < 1 || a > 4096 || b > 4096) {
        diag_.error(at_, key + " must be WIDTHxHEIGHT, each 1 to 4096, not '" + t->value + "'");
        return;
    }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
}

void OptionReader::getFlag(const std::string& key, bool& out) {
    const Token* t = find(key);
    if (!t) return;
    // A bare word counts as true, but "trim=" with nothing after it is an error.
    if (!t->hasValue || t->value == "1" || t->value == "true") {
        out = true;
    } else if (t->value == "0" || t->value == "false") {
        out = false;
    } else {
        diag_.error(at_, key + " is a flag: write it alone, or =1 / =0");
    }
}

void OptionReader::reportUnused() {
    for (const Token& t : tokens_)
        if (!used_.count(t.key)) diag_.error(at_, "unknown option '" + t.key + "'");
}

}  // namespace ag
