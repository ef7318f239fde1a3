/*
 * Stores each value as text that is encrypted and then Base64-encoded, and reverses those steps to
 * read it. Setters and getters both pass through readStored(), which copies a text that does not
 * decode to another name before it is used or replaced. The single instance holds the cipher and
 * the list of such keys; the values themselves live in the engine's UserDefaults. The cipher key
 * is fixed when the instance is created, so the store key text has to be set before the first use.
 */
#include "app/KRUserData.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/KRBlowFish.h"
#include "app/KRSaturating.h"
#include "app/KRStoreKey.h"
#include "app/KRToolString.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/UserDefaults.h"
#include "platform/KRIosAndroid.h"

namespace {

// Building a std::string from a null pointer is undefined, so a null key becomes the empty name.
std::string keyText(const char* key) { return key != nullptr ? std::string(key) : std::string(); }

// atoi's reading without its undefined overflow: out-of-range values saturate.
int leadingInt(const std::string& text) { return clampToInt(std::strtol(text.c_str(), nullptr, 10)); }

// strtod's reading narrowed to float; out-of-range values saturate instead of being undefined.
float leadingFloat(const std::string& text) {
    const double v = std::strtod(text.c_str(), nullptr);
    // Narrowing a double beyond the float range is undefined, so "1e60" gives FLT_MAX; a NaN
    // passes both tests and stays NaN.
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// KRBlowFish type to delete it, and the header only declares that class.
KRUserData::KRUserData() = default;

KRUserData::~KRUserData() = default;

KRUserData* KRUserData::GetInstance() {
    static KRUserData* instance = [] {
        auto* data = new KRUserData();
        // Called on the new object directly: GetInstance() from inside this initialiser would
        // re-enter the static's own initialisation, which is undefined.
        data->initSelf();
        return data;
    }();
    return instance;
}

void KRUserData::initSelf() {
    // Both parts are joined with no separator; a change to either makes the values stored earlier
    // undecodable.
    const std::string key = KRIosAndroid::GetInstance()->PXGetDeviceID() + KRStoreKey::text();
    blowFish_ = std::make_unique<KRBlowFish>(KRToolString::changeStringToVectorChar(key));
}

// Creating the instance here settles the cipher key at start-up rather than at the first read or
// write.
void KRUserData::initData() { GetInstance(); }

std::string KRUserData::EncryptString(const std::string& plain) {
    const std::vector<char> enc = GetInstance()->blowFish_->Encrypt(KRToolString::changeStringToVectorChar(plain));
    return eng::base64::encode(reinterpret_cast<const unsigned char*>(enc.data()), enc.size());
}

std::string KRUserData::DecryptString(const std::string& stored) {
    const std::string bytes = eng::base64::decode(stored);
    return KRToolString::changVectorCharToString(
        GetInstance()->blowFish_->Decrypt(KRToolString::changeStringToVectorChar(bytes)));
}

void KRUserData::setToLocal(const char* key, const std::string& value) {
    eng::UserDefaults::instance().setStringForKey(keyText(key), value);
}

std::string KRUserData::getFromLocal(const char* key) {
    // With "" as the default, a key never written looks the same as an empty stored text, and the
    // getters treat both as absent.
    return eng::UserDefaults::instance().getStringForKey(keyText(key), "");
}

bool KRUserData::decodes(const std::string& stored) const {
    std::string bytes = eng::base64::decode(stored);
    // Blowfish works on 8-byte blocks, so other lengths cannot be its output. Encoding the bytes
    // again and comparing refuses text that the decoder accepted although it is not in the form
    // the encoder writes.
    if (bytes.empty() || bytes.size() % 8 != 0 || eng::base64::encode(bytes) != stored) return false;
    // Decrypts in place and leaves the padding on, so that it can be checked below.
    blowFish_->DecryptBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size() / 8);
    const auto pad = static_cast<unsigned char>(bytes.back());
    // Each padding byte holds the padding's length: "40" fills its block with six bytes of value
    // 6. A length of 8 is a whole block of padding, so an empty text passes.
    if (pad < 1 || pad > 8) return false;
    for (size_t i = bytes.size() - pad; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != pad) return false;
    for (size_t i = 0; i < bytes.size() - pad; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Bytes from 0x80 up are accepted, so UTF-8 text passes; a wrong key tends to produce
        // control bytes and is caught here if the padding happened to match.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
    }
    return true;
}

std::string KRUserData::asideName(const std::string& key) {
    const std::tm t = eng::Clock::localTime(eng::Clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &t);
    const std::string base = key + kUndecodableSuffix + "-" + stamp;
    // Within one second: "-002", "-003", ... after the last one, so that the names sort by age.
    const std::vector<std::string> taken = eng::UserDefaults::instance().keysWithPrefix(base);
    // The plain name is used for the first text within a second; a counter is added only when that
    // name is taken.
    if (taken.empty()) return base;
    int last = 1;
    // The + 1 skips the dash: a last name ending in "-002" reads as 2 and the next gets "-003". If
    // only the plain name exists, last stays 1 and the next gets "-002".
    if (taken.back().size() > base.size()) last = std::atoi(taken.back().c_str() + base.size() + 1);
    char counter[16];
    std::snprintf(counter, sizeof counter, "-%03d", last + 1);
    const std::string name = base + counter;
    return name;
}

void KRUserData::keepUndecodable(const char* key, const std::string& stored) {
    KRUserData* self = GetInstance();
    const std::string name = keyText(key);
    // Each key is listed once, and before the early return below, so a text kept in an earlier run
    // is still reported in this one.
    if (std::find(self->undecodable_.begin(), self->undecodable_.end(), name) == self->undecodable_.end())
        self->undecodable_.push_back(name);
    eng::UserDefaults& store = eng::UserDefaults::instance();
    // Every text kept so far under this key (the one-copy name of older builds among them), oldest
    // first: the names carry the time.
    std::vector<std::string> kept = store.keysWithPrefix(name + kUndecodableSuffix);
    for (const std::string& k : kept) {
        if (store.getStringForKey(k) == stored) return;  // kept already, in an earlier run
    }
    const std::string aside = asideName(name);
    // The copy is stored before older ones are dropped and before the caller can overwrite the
    // original.
    setToLocal(aside.c_str(), stored);
    eng::log("KRUserData: \"%s\" does not decode with this device's key; its stored text is kept under \"%s\"",
             name.c_str(), aside.c_str());
    // The name without a time is taken off the list, so that copy is neither counted nor dropped.
    kept.erase(std::remove(kept.begin(), kept.end(), name + kUndecodableSuffix), kept.end());
    // kept was read before the new copy was stored, hence the + 1: with eight earlier copies 9
    // exceeds 8, one is dropped, and eight remain with the new one.
    while (kept.size() + 1 > kMaxKeptAside) {
        eng::log("KRUserData: more than %zu undecodable texts of \"%s\"; \"%s\", the oldest, is dropped",
                 kMaxKeptAside, name.c_str(), kept.front().c_str());
        store.deleteValueForKey(kept.front());
        kept.erase(kept.begin());
    }
}

std::string KRUserData::readStored(const char* key) {
    const std::string stored = getFromLocal(key);
    // An undecodable text is still returned, so the getters decrypt it as it is and do not fall
    // back to their default.
    if (!stored.empty() && !GetInstance()->decodes(stored)) keepUndecodable(key, stored);
    return stored;
}

std::vector<std::string> KRUserData::undecodableKeys() { return GetInstance()->undecodable_; }

void KRUserData::setEncrypted(const char* key, const std::string& plain) {
    readStored(key);  // a value it cannot decode is kept before it is replaced
    setToLocal(key, EncryptString(plain));
}

void KRUserData::setBoolForKey(const char* key, bool value) { setEncrypted(key, value ? "1" : "0"); }

void KRUserData::setIntForKey(const char* key, int value) { setEncrypted(key, std::to_string(value)); }

void KRUserData::setFloatForKey(const char* key, float value) {
    char buf[64];
    // "%f" keeps six decimals, so 0.0000001 is stored as "0.000000". The longest float text, a
    // sign, 39 digits, the point and six decimals, is 47 characters and fits the buffer.
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
    setEncrypted(key, buf);
}

void KRUserData::setStringForKey(const char* key, const std::string& value) { setEncrypted(key, value); }

bool KRUserData::getBoolForKey(const char* key, bool defaultValue) {
    const std::string stored = readStored(key);
    if (stored.empty()) return defaultValue;
    // Only the exact text "1" is true; "0" or anything else reads as false.
    return DecryptString(stored) == "1";
}

int KRUserData::getIntForKey(const char* key, int defaultValue) {
    const std::string stored = readStored(key);
    // The default stands in for an absent value only; a stored text without a leading number reads
    // as 0.
    if (stored.empty()) return defaultValue;
    return leadingInt(DecryptString(stored));
}

float KRUserData::getFloatForKey(const char* key, float defaultValue) {
    const std::string stored = readStored(key);
    if (stored.empty()) return defaultValue;
    return leadingFloat(DecryptString(stored));
}

std::string KRUserData::getStringForKey(const char* key, const std::string& defaultValue) {
    const std::string stored = readStored(key);
    if (stored.empty()) return defaultValue;
    return DecryptString(stored);
}

// The names cross over: this calls the store's apply(), while flushDurably() calls the store's
// flush() and passes on its result.
void KRUserData::flush() { eng::UserDefaults::instance().apply(); }

bool KRUserData::flushDurably() { return eng::UserDefaults::instance().flush(); }
