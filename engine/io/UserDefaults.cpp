/*
 * Holds settings as text in a map in memory and converts them to and from typed values at each
 * access. The first access loads the file; setters then change values_ at once and note the
 * difference in changes_. endOfFrame(), apply() and flush() pass those differences through
 * handOver() to the writer thread under a growing snapshot number, and flush() also waits for the
 * result. The maps have no lock, so calls must stay on one thread; only the writer and the
 * observer's didWrite work on the other.
 */
#include "engine/io/UserDefaults.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/BoundedFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaultsFormat.h"

namespace eng {

namespace {

bool pathExists(const std::string& path) {
    // lstat does not follow links, so a dangling link also counts as a name in use.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames an unreadable file to the first free "<path>.corrupt-<n>" so that it is never overwritten.
std::string moveAside(const std::string& path) {
    // With ".corrupt-1" and ".corrupt-2" present, the file becomes ".corrupt-3". A failed rename
    // is not tried under further names; the empty result reports it.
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
    // The number must fill the whole text and fit the type: "12" reads as 12, while "12abc", "
    // 12", "+12" and "" are refused.
    return ec == std::errc() && ptr == end;
}

template <class T>
std::string formatNumber(T value) {
    char buf[64];
    // Gives the shortest text that reads back as the same value, whatever the locale: 0.1f becomes
    // "0.1".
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

namespace {

// The parts of one look at a store file: what it holds when it was read whole and is sound.
struct StoreFile {
    BoundedReadResult result = BoundedReadResult::kMissing;
    std::string bytes;
    std::string reason;
    std::map<std::string, std::string> values;
    bool sound = false;
};

StoreFile readStore(const std::string& path) {
    StoreFile file;
    file.result = readBoundedFile(path, UserDefaults::kMaxFileBytes, file.bytes, file.reason);
    if (file.result == BoundedReadResult::kRead) {
        file.sound = userdefaults::parse(file.bytes, file.values);
        if (!file.sound) {
            // Leaves no half-read entries, so values are empty whenever sound is false.
            file.values.clear();
            file.reason = "not a whole store file";
        }
    }
    return file;
}

// A file that is not a store (damaged, or a FIFO, device or huge file in its place) is set aside,
// never overwritten. What became of it, for the log.
std::string setAside(const std::string& path, const std::string& reason) {
    const std::string aside = moveAside(path);
    return "\"" + path + "\" cannot be read (" + reason + ")" +
           (aside.empty() ? std::string(" and cannot be moved aside") : "; kept as \"" + aside + "\"");
}

}  // namespace

std::string UserDefaults::unreadableReason() {
    ensureLoaded();
    return unreadable_;
}

void UserDefaults::load() {
    values_.clear();
    changes_.clear();
    unreadable_.clear();
    // Set even if the read below fails, so that the file is not read again at each access, only
    // after reload().
    loaded_ = true;
    path_ = FileUtils::instance().getWritablePath() + kFileName;
    const std::string previousPath = path_ + kPreviousSuffix;
    StoreFile file = readStore(path_);
    if (file.result == BoundedReadResult::kFailed) {
        // Not read at all (permission, I/O error): it may be whole. It stays, and nothing is
        // written over it while this process runs.
        unreadable_ = "\"" + path_ + "\" cannot be read: " + file.reason;
        log("UserDefaults: %s; it is left as it is and nothing will be saved", unreadable_.c_str());
        // Drops any retry still pending for a file loaded earlier. While unreadable_ is set
        // handOver() submits nothing, so no new write starts.
        writer_.reset(path_, {});
        return;
    }
    std::optional<std::string> fileBytes;
    if (file.sound) {
        values_ = std::move(file.values);
        fileBytes = std::move(file.bytes);
    } else if (file.result != BoundedReadResult::kMissing) {
        const std::string what = setAside(path_, file.reason);
        StoreFile previous = readStore(previousPath);
        if (previous.sound) {
            values_ = std::move(previous.values);
            log("UserDefaults: %s, reading the previous generation \"%s\"", what.c_str(), previousPath.c_str());
        } else {
            log("UserDefaults: %s, starting empty", what.c_str());
            // A missing file leaves nothing to move, and one that could not be read may be whole,
            // so both are left alone.
            if (previous.result != BoundedReadResult::kMissing && previous.result != BoundedReadResult::kFailed)
                log("UserDefaults: previous generation %s", setAside(previousPath, previous.reason).c_str());
        }
    }
    // fileBytes is set only when path_ itself was sound; otherwise the next write leaves the
    // previous-generation file untouched.
    writer_.reset(path_, values_, previousPath, std::move(fileBytes));
}

void UserDefaults::reload() {
    // Comes first, so that the next load cannot read the file as it was before a write still to be
    // made.
    writer_.drain();
    values_.clear();
    changes_.clear();
    loaded_ = false;
}

// The pointer leads into values_: use it before the key is set or deleted or the store reloaded.
const std::string* UserDefaults::find(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefaults::setText(const std::string& key, std::string text) {
    ensureLoaded();
    auto it = values_.find(key);
    // Setting an equal value causes no write. The comparison is with memory, not the file: going
    // from "5" to "6" and back within a frame still hands over "5".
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
    // The writer thread uses its own copy of the pointer, not observer_. setListener() waits for a
    // write under way, so once it returns the former observer gets no more didWrite calls.
    writer_.setListener([observer](uint64_t snapshot, uint64_t frame, bool ok) { observer->didWrite(snapshot, frame, ok); });
}

bool UserDefaults::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* text = find(key);
    // Only the exact texts count: "1" or "True" gives the default.
    if (text && *text == "true") return true;
    if (text && *text == "false") return false;
    return defaultValue;
}

int UserDefaults::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::string* text = find(key);
    int value = 0;
    // The stored text carries no type: a float 2.0f is kept as "2" and reads here as 2, while 0.5f
    // is kept as "0.5" and gives the default.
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
    // The writer has its own copy of the store, so the deletion must be recorded for it. A key set
    // and deleted within one frame also ends as nullopt, which erases nothing there.
    changes_.insert_or_assign(key, std::nullopt);
}

std::vector<std::string> UserDefaults::keysWithPrefix(const std::string& prefix) {
    ensureLoaded();
    std::vector<std::string> keys;
    // Keys are sorted, so those sharing a prefix lie together: for "a." among "a", "a.x", "a.y"
    // and "b" the loop starts at "a.x" and stops at "b". An empty prefix gives every key.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        keys.push_back(it->first);
    return keys;
}

void UserDefaults::handOver(uint64_t frame) {
    if (!unreadable_.empty()) return;  // the changes wait in memory; the file is not touched
    ++snapshot_;
    if (observer_) {
        // The observer hears of the snapshot before submit(), because the writer may finish the
        // write and call didWrite before submit() returns, and because submit() empties changes_.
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
    // Asked in frames without changes too, since a write may fail many frames after its hand-over.
    logNewFailure();
    if (!changes_.empty()) handOver(frame);
}

void UserDefaults::apply() {
    // Between or inside frames: the snapshot belongs to the frame under way (or the next).
    if (!changes_.empty()) handOver(frame_ + 1);
}

bool UserDefaults::flush() {
    ensureLoaded();
    if (!unreadable_.empty()) {
        lastError_ = unreadable_ + "; it is left as it is";
        return false;
    }
    apply();
    std::string error;
    // With no new changes this waits for the last snapshot handed over, returning at once if it is
    // on disk and hurrying the retry if its write failed. Before the first hand-over the number is
    // 0, which counts as written.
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
