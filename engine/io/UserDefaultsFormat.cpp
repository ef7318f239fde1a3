#include "engine/io/UserDefaultsFormat.h"

#include <string_view>

namespace eng::userdefaults {

namespace {

constexpr std::string_view kHeader = "eng-userdefaults 1\n";
constexpr std::string_view kEnd = "end\n";

// Reads a decimal count ending in `terminator`; no sign, no leading spaces, at most `limit`.
bool readCount(std::string_view& in, char terminator, size_t limit, size_t& out) {
    size_t i = 0;
    size_t value = 0;
    while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
        value = value * 10 + static_cast<size_t>(in[i] - '0');
        if (value > limit) return false;
        ++i;
    }
    if (i == 0 || i >= in.size() || in[i] != terminator) return false;
    in.remove_prefix(i + 1);
    out = value;
    return true;
}

}  // namespace

std::string serialize(const std::map<std::string, std::string>& values) {
    std::string out(kHeader);
    for (const auto& [key, value] : values) {
        out += std::to_string(key.size());
        out += ' ';
        out += std::to_string(value.size());
        out += '\n';
        out += key;
        out += value;
        out += '\n';
    }
    out += kEnd;
    return out;
}

bool parse(const std::string& bytes, std::map<std::string, std::string>& out) {
    out.clear();
    std::string_view in(bytes);
    if (in.substr(0, kHeader.size()) != kHeader) return false;
    in.remove_prefix(kHeader.size());
    while (in != kEnd) {
        size_t keyLength = 0;
        size_t valueLength = 0;
        if (!readCount(in, ' ', in.size(), keyLength) || !readCount(in, '\n', in.size(), valueLength)) {
            return false;
        }
        if (keyLength + valueLength + 1 > in.size() || in[keyLength + valueLength] != '\n') return false;
        std::string key(in.substr(0, keyLength));
        std::string value(in.substr(keyLength, valueLength));
        if (!out.emplace(std::move(key), std::move(value)).second) return false;
        in.remove_prefix(keyLength + valueLength + 1);
    }
    return true;
}

}  // namespace eng::userdefaults
