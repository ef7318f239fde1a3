#include "engine/io/UserDefaults.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaultsFormat.h"

namespace eng {

namespace {

enum class ReadResult { Ok, Missing, Failed };

ReadResult readWholeFile(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? ReadResult::Failed : ReadResult::Ok;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames an unreadable file to the first free "<path>.corrupt-<n>" so that it is never overwritten.
std::string moveAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        if (pathExists(aside)) continue;
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return "";
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

template <class T>
std::string formatNumber(T value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

}  // namespace

UserDefaults& UserDefaults::instance() {
    static UserDefaults store;
    return store;
}

void UserDefaults::ensureLoaded() {
    if (!loaded_) load();
}

void UserDefaults::load() {
    values_.clear();
    changedKeys_.clear();
    dirty_ = false;
    failureLogged_ = false;
    loaded_ = true;
    path_ = FileUtils::instance().getWritablePath() + kFileName;
    std::string bytes;
    ReadResult result = readWholeFile(path_, bytes);
    if (result == ReadResult::Missing) return;
    if (result == ReadResult::Ok && userdefaults::parse(bytes, values_)) return;
    values_.clear();
    std::string aside = moveAside(path_);
    if (aside.empty()) {
        log("UserDefaults: \"%s\" cannot be read and cannot be moved aside; starting empty", path_.c_str());
    } else {
        log("UserDefaults: \"%s\" cannot be read; kept as \"%s\", starting empty", path_.c_str(), aside.c_str());
    }
}

void UserDefaults::reload() {
    values_.clear();
    changedKeys_.clear();
    dirty_ = false;
    loaded_ = false;
}

const std::string* UserDefaults::find(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefaults::setText(const std::string& key, std::string text) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->second == text) return;
    values_[key] = std::move(text);
    dirty_ = true;
    noteChanged(key);
}

void UserDefaults::noteChanged(const std::string& key) {
    if (observer_) changedKeys_.insert(key);
}

void UserDefaults::setWriteObserver(WriteObserver* observer) {
    observer_ = observer;
    changedKeys_.clear();
}

bool UserDefaults::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* text = find(key);
    if (text && *text == "true") return true;
    if (text && *text == "false") return false;
    return defaultValue;
}

int UserDefaults::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::string* text = find(key);
    int value = 0;
    return text && parseNumber(*text, value) ? value : defaultValue;
}

float UserDefaults::getFloatForKey(const std::string& key, float defaultValue) {
    const std::string* text = find(key);
    float value = 0.0f;
    return text && parseNumber(*text, value) ? value : defaultValue;
}

std::string UserDefaults::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* text = find(key);
    return text ? *text : defaultValue;
}

void UserDefaults::setBoolForKey(const std::string& key, bool value) {
    setText(key, value ? "true" : "false");
}

void UserDefaults::setIntegerForKey(const std::string& key, int value) {
    setText(key, formatNumber(value));
}

void UserDefaults::setFloatForKey(const std::string& key, float value) {
    setText(key, formatNumber(value));
}

void UserDefaults::setStringForKey(const std::string& key, const std::string& value) {
    setText(key, value);
}

void UserDefaults::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    if (values_.erase(key) == 0) return;
    dirty_ = true;
    noteChanged(key);
}

bool UserDefaults::flush() {
    ensureLoaded();
    if (observer_) {
        for (const std::string& key : changedKeys_) {
            auto it = values_.find(key);
            observer_->willWrite(key, it == values_.end() ? nullptr : &it->second);
        }
    }
    std::string error;
    const bool written = FileUtils::instance().writeFileAtomically(path_, userdefaults::serialize(values_), &error);
    if (observer_) observer_->didWrite(written);
    if (written) {
        dirty_ = false;
        failureLogged_ = false;
        changedKeys_.clear();
        return true;
    }
    // Logged once per run of failures: the next frames keep retrying without flooding the log.
    if (!failureLogged_) {
        log("UserDefaults: cannot save, will retry: %s", error.c_str());
        failureLogged_ = true;
    }
    return false;
}

bool UserDefaults::flushIfDirty() {
    return dirty_ ? flush() : true;
}

}  // namespace eng
