#pragma once
// Typed key/value store kept in "UserDefaults.dat" in the writable folder. Setters change memory
// and mark the store dirty; the director calls flushIfDirty() at the end of every frame, so every
// change reaches the disk by the end of the frame that made it. Used on the game thread.
#include <map>
#include <set>
#include <string>

namespace eng {

class UserDefaults {
public:
    static constexpr const char* kFileName = "UserDefaults.dat";

    // Told about every write of the file, so that a watcher knows what the file may hold: first,
    // before the file is touched, each key changed since the last successful write with its text
    // as it goes to the file (null when deleted), then whether the write succeeded. Changed keys
    // are tracked only while an observer is set.
    class WriteObserver {
    public:
        virtual void willWrite(const std::string& key, const std::string* text) = 0;
        virtual void didWrite(bool ok) = 0;

    protected:
        ~WriteObserver() = default;
    };

    static UserDefaults& instance();

    // A key that is absent, or whose stored text is not of the asked type, reads as `defaultValue`.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the whole store now, replacing the file atomically. False (logged) when it failed;
    // the store then stays dirty so the next flush tries again.
    bool flush();
    // Writes only when something changed since the last successful write.
    bool flushIfDirty();
    bool isDirty() const { return dirty_; }

    // Drops what is in memory, unsaved changes included; the next access reads the file of the
    // then current writable folder, and later writes go there. The first access after start-up
    // reads it the same way.
    void reload();

    // Null removes it. Keys changed before it was set are not reported.
    void setWriteObserver(WriteObserver* observer);

private:
    UserDefaults() = default;
    void ensureLoaded();
    void load();
    void setText(const std::string& key, std::string text);
    void noteChanged(const std::string& key);
    const std::string* find(const std::string& key);

    std::map<std::string, std::string> values_;
    std::set<std::string> changedKeys_;  // since the last successful write; only with an observer
    WriteObserver* observer_ = nullptr;
    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool failureLogged_ = false;
};

}  // namespace eng
