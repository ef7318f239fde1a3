#pragma once
// Values kept on the device in a form a player cannot read or edit by hand: under the key
// unchanged, the value's text is stored in the user-defaults store as the Base64 form of its
// Blowfish encryption. The cipher key is the device id followed by the store key text
// (KRStoreKey). Operations are static on the one instance; calls through GetInstance() work too.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class KRBlowFish;

class KRUserData : public eng::Ref {
public:
    // Creates the instance and its cipher on first use.
    static KRUserData* GetInstance();
    ~KRUserData() override;

    static void initData();

    // Setters change the store in memory; flush() writes it out. A stored value that does not
    // decode (written under another device id, or damaged) is never lost unseen: the first read
    // or write that meets it keeps its text under "<key>.undecodable-<local time>" (each
    // different text once, at most kMaxKeptAside per key, the oldest dropped beyond), logs it and
    // lists the key in undecodableKeys().
    static void setBoolForKey(const char* key, bool value);
    static void setIntForKey(const char* key, int value);
    static void setFloatForKey(const char* key, float value);
    static void setStringForKey(const char* key, const std::string& value);

    // A key never written reads as the default; a value that does not decrypt to a valid text
    // reads as whatever its bytes give (an int usually 0, a bool false), after it was kept aside.
    static bool getBoolForKey(const char* key, bool defaultValue = false);
    static int getIntForKey(const char* key, int defaultValue = 0);
    static float getFloatForKey(const char* key, float defaultValue = 0.0f);
    static std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    // Hands the changes to the store's writer at once, without waiting for the disk.
    static void flush();
    // Returns when the store is on disk; false when it could not be written (logged).
    static bool flushDurably();

    // Plain text -> Base64 of the padded, encrypted bytes, and back.
    static std::string EncryptString(const std::string& plain);
    static std::string DecryptString(const std::string& stored);

    // Raw string access to the user-defaults store (default empty).
    static void setToLocal(const char* key, const std::string& value);
    static std::string getFromLocal(const char* key);

    // The keys met in this process whose value did not decode, in the order met.
    static std::vector<std::string> undecodableKeys();

    static constexpr const char* kUndecodableSuffix = ".undecodable";
    static constexpr size_t kMaxKeptAside = 8;

private:
    KRUserData();
    void initSelf();
    // Whether `stored` is the Base64 form of whole blocks that decrypt with this key to a text
    // with valid padding and no control bytes.
    bool decodes(const std::string& stored) const;
    static void setEncrypted(const char* key, const std::string& plain);
    // The stored text under `key`, kept aside first when it does not decode.
    static std::string readStored(const char* key);
    static void keepUndecodable(const char* key, const std::string& stored);
    // A free "<key>.undecodable-<time>" name.
    static std::string asideName(const std::string& key);

    std::unique_ptr<KRBlowFish> blowFish_;
    std::vector<std::string> undecodable_;
};
