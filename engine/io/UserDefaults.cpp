#include "engine/io/UserDefaults.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaultsFormat.h"

namespace eng {

namespace {

enum class ReadResult { Ok, Missing, Failed };

// The store file's bytes. Only a regular file of at most kMaxFileBytes is read: a FIFO, a device
// or anything else in its place fails with `reason` instead of blocking or reading for ever.
ReadResult readStoreFile(const std::string& path, std::string& out, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        reason = std::strerror(errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    ReadResult result = ReadResult::Ok;
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        result = ReadResult::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        result = ReadResult::Failed;
    } else if (static_cast<unsigned long long>(st.st_size) > UserDefaults::kMaxFileBytes) {
        reason = "larger than " + std::to_string(UserDefaults::kMaxFileBytes) + " bytes";
        result = ReadResult::Failed;
    }
    char buf[16384];
    while (result == ReadResult::Ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            result = ReadResult::Failed;
        } else if (out.size() + static_cast<size_t>(n) > UserDefaults::kMaxFileBytes) {
            reason = "larger than " + std::to_string(UserDefaults::kMaxFileBytes) + " bytes";
            result = ReadResult::Failed;
        } else {
            out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return result;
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
    // Never destroyed: its writer thread may still be at work while the process exits.
    static UserDefaults* store = new UserDefaults();
    return *store;
}

void UserDefaults::ensureLoaded() {
    if (!loaded_) load();
}

void UserDefaults::load() {
    values_.clear();
    changes_.clear();
    loaded_ = true;
    path_ = FileUtils::instance().getWritablePath() + kFileName;
    std::string bytes;
    std::string reason = "not a store file";
    const ReadResult result = readStoreFile(path_, bytes, reason);
    if (result == ReadResult::Failed || (result == ReadResult::Ok && !userdefaults::parse(bytes, values_))) {
        values_.clear();
        const std::string aside = moveAside(path_);
        if (aside.empty()) {
            log("UserDefaults: \"%s\" cannot be read (%s) and cannot be moved aside; starting empty", path_.c_str(),
                reason.c_str());
        } else {
            log("UserDefaults: \"%s\" cannot be read (%s); kept as \"%s\", starting empty", path_.c_str(),
                reason.c_str(), aside.c_str());
        }
    }
    writer_.reset(path_, values_);
}

void UserDefaults::reload() {
    writer_.drain();
    values_.clear();
    changes_.clear();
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
    changes_.insert_or_assign(key, text);
    values_.insert_or_assign(key, std::move(text));
}

void UserDefaults::setWriteObserver(WriteObserver* observer) {
    observer_ = observer;
    if (!observer) {
        writer_.setListener(nullptr);
        return;
    }
    writer_.setListener([observer](uint64_t snapshot, uint64_t frame, bool ok) { observer->didWrite(snapshot, frame, ok); });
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
    changes_.insert_or_assign(key, std::nullopt);
}

void UserDefaults::handOver(uint64_t frame) {
    ++snapshot_;
    if (observer_) {
        for (const auto& [key, text] : changes_) observer_->willWrite(snapshot_, frame, key, text ? &*text : nullptr);
        observer_->handedOver(snapshot_, frame);
    }
    writer_.submit(snapshot_, frame, changes_);
}

void UserDefaults::logNewFailure() {
    std::string reason;
    if (writer_.takeNewFailure(reason)) log("UserDefaults: cannot save, will retry: %s", reason.c_str());
}

void UserDefaults::endOfFrame(uint64_t frame) {
    frame_ = frame;
    logNewFailure();
    if (!changes_.empty()) handOver(frame);
}

void UserDefaults::apply() {
    // Between or inside frames: the snapshot belongs to the frame under way (or the next).
    if (!changes_.empty()) handOver(frame_ + 1);
}

bool UserDefaults::flush() {
    ensureLoaded();
    apply();
    std::string error;
    const bool written = writer_.waitUntilWritten(snapshot_, &error);
    logNewFailure();
    if (!written) {
        lastError_ = error;
        return false;
    }
    lastError_.clear();
    if (observer_) observer_->flushedDurably(snapshot_, frame_ + 1);
    return true;
}

}  // namespace eng
