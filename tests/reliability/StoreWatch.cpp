#include "tests/reliability/StoreWatch.h"

#include <set>
#include <sstream>

namespace reliability {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> lookup(const StoreContents& contents, const std::string& key) {
    auto it = contents.find(key);
    return it == contents.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::string show(const std::optional<std::string>& value) { return value ? "\"" + *value + "\"" : "(absent)"; }

}  // namespace

std::optional<std::string> unescapeTraceValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hexDigit(text[i + 1]);
        const int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

bool StoreWatch::readTraceLine(const std::string& line) {
    // "<frame> <event> [values]"
    std::istringstream in(line);
    std::string frame, event, key, text, extra;
    if (!(in >> frame >> event)) return true;
    if (event == "stored" || event == "store-failed") {
        if (event == "stored") {
            committed_ = pending_;
        } else {
            pending_ = committed_;
            ++writesFailed_;
        }
        writing_ = false;
        return true;
    }
    if (event != "store" && event != "store-erase") return true;
    const bool erase = event == "store-erase";
    if (!(in >> key) || (!erase && !(in >> text)) || (in >> extra)) return false;
    const auto plainKey = unescapeTraceValue(key);
    const auto plainText = unescapeTraceValue(text);
    if (!plainKey || !plainText) return false;
    announce(*plainKey, erase ? Value() : plainText);
    return true;
}

void StoreWatch::announce(const std::string& key, Value value) {
    if (!writing_) {
        writing_ = true;
        ++writesAnnounced_;
    }
    std::vector<Value>& past = history_[key];
    if (past.empty()) past.push_back(lookup(confirmed_, key));
    past.push_back(value);
    if (value) {
        pending_[key] = *value;
    } else {
        pending_.erase(key);
    }
}

CheckResult StoreWatch::checkAndRestart(const std::optional<StoreContents>& file) {
    CheckResult result;
    const StoreContents found = file.value_or(StoreContents());
    std::set<std::string> keys;
    for (const auto& [key, value] : found) keys.insert(key);
    for (const auto& [key, value] : confirmed_) keys.insert(key);
    for (const auto& [key, values] : history_) keys.insert(key);
    for (const std::string& key : keys) {
        ++result.keysChecked;
        const Value actual = lookup(found, key);
        auto it = history_.find(key);
        const std::vector<Value> past = it != history_.end() ? it->second : std::vector<Value>{lookup(confirmed_, key)};
        const Value& last = past.back();
        const Value& before = past.size() > 1 ? past[past.size() - 2] : last;
        if (actual != last && actual != before) {
            result.faults.push_back("key \"" + key + "\": file has " + show(actual) + ", last written " + show(last) +
                                    ", before it " + show(before));
        }
    }
    if (found != committed_ && found != pending_) {
        result.faults.push_back("the file is neither the last finished write nor the one in progress");
    }
    confirmed_ = committed_ = pending_ = found;
    history_.clear();
    writing_ = false;
    return result;
}

}  // namespace reliability
