/*
 * Picks the key text by precedence, with an empty set value meaning "not set"; this works because
 * isValid() refuses empty text. KRUserData reads text() once, when it builds its cipher, so
 * setText() has to come before that.
 */
#include "app/KRStoreKey.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace {

constexpr const char* kDefaultText = "QmTvRsLx";

std::string& setValue() {
    static std::string value;
    return value;
}

}  // namespace

bool KRStoreKey::isValid(const std::string& value) {
    if (value.size() != 8) return false;
    for (char c : value) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

std::string KRStoreKey::text() {
    if (!setValue().empty()) return setValue();
    if (const char* env = std::getenv(kEnvironmentVariable)) {
        if (isValid(env)) return env;
        // text() reads the environment anew on each call, so the flag limits this message to one
        // per process.
        static bool logged = false;
        if (!logged) {
            logged = true;
            eng::log("KRStoreKey: %s ignored (not 8 letters)", kEnvironmentVariable);
        }
    }
    return kDefaultText;
}

bool KRStoreKey::setText(const std::string& value) {
    if (!isValid(value)) {
        eng::log("KRStoreKey: setting ignored (not 8 letters)");
        return false;
    }
    setValue() = value;
    return true;
}

void KRStoreKey::clearText() { setValue().clear(); }
