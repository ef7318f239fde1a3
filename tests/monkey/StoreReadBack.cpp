/*
 * Compares the user-defaults store in memory with its file, for the keys it saw written. The
 * object is the store's write observer from construction to destruction, so keys written only
 * outside that time are not checked.
 */
#include "tests/monkey/StoreReadBack.h"

#include <map>

namespace monkey {

namespace {
// Tells an absent key from one holding empty text.
constexpr const char* kAbsent = "\x01(absent)";
}  // namespace

StoreReadBack::StoreReadBack() { eng::UserDefaults::instance().setWriteObserver(this); }

StoreReadBack::~StoreReadBack() { eng::UserDefaults::instance().setWriteObserver(nullptr); }

void StoreReadBack::willWrite(uint64_t, uint64_t, const std::string& key, const std::string*) { keys_.insert(key); }

void StoreReadBack::didWrite(uint64_t, uint64_t, bool ok) {
    ++writes_;
    failedWrites_ += !ok;
}

std::vector<std::string> StoreReadBack::check() {
    eng::UserDefaults& store = eng::UserDefaults::instance();
    std::vector<std::string> differences;
    // Flushed first, or the reload would set newer memory against an older file.
    if (!store.flush()) differences.push_back("the store could not be written");
    std::map<std::string, std::string> inMemory;
    // All keys are read before reload(), which replaces the values in memory.
    for (const std::string& key : keys_) inMemory[key] = store.getStringForKey(key, kAbsent);
    store.reload();
    for (const auto& [key, memory] : inMemory) {
        const std::string disk = store.getStringForKey(key, kAbsent);
        if (disk != memory)
            differences.push_back("key '" + key + "': memory '" + memory + "', file '" + disk + "'");
    }
    return differences;
}

}  // namespace monkey
