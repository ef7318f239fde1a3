#pragma once
// The stand-in analytics library's online parameters: a key/value table read from a text file
// of "key=value" lines. Thread-safe.
#include <map>
#include <mutex>
#include <optional>
#include <string>

class OnlineParams {
public:
    static OnlineParams& instance();
    static constexpr const char* kFileName = "logger_params.txt";

    // Replaces the table by the lines of `text`.
    void load(const std::string& text);
    std::optional<std::string> find(const std::string& key) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
};
