/*
 * Parses the whole text into a local map before taking the mutex, then replaces the table in one
 * step. A concurrent find therefore sees the old table or the new one, not a partly filled one.
 */
#include "platform/logger/OnlineParams.h"

#include <sstream>

OnlineParams& OnlineParams::instance() {
    static OnlineParams params;
    return params;
}

void OnlineParams::load(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    values_ = std::move(values);
}

std::optional<std::string> OnlineParams::find(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}
