#include "app/KRUserData.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>

#include "app/KRBlowFish.h"
#include "app/KRSaturating.h"
#include "app/KRStoreKey.h"
#include "app/KRToolString.h"
#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/UserDefaults.h"
#include "platform/KRIosAndroid.h"

namespace {

std::string keyText(const char* key) { return key != nullptr ? std::string(key) : std::string(); }

// atoi's reading without its undefined overflow: out-of-range values saturate.
int leadingInt(const std::string& text) { return clampToInt(std::strtol(text.c_str(), nullptr, 10)); }

// strtod's reading narrowed to float; out-of-range values saturate instead of being undefined.
float leadingFloat(const std::string& text) {
    const double v = std::strtod(text.c_str(), nullptr);
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace

KRUserData::KRUserData() = default;

KRUserData::~KRUserData() { delete blowFish_; }

KRUserData* KRUserData::GetInstance() {
    static KRUserData* instance = [] {
        auto* data = new KRUserData();
        data->initSelf();
        return data;
    }();
    return instance;
}

void KRUserData::initSelf() {
    const std::string key = KRIosAndroid::GetInstance()->PXGetDeviceID() + KRStoreKey::text();
    blowFish_ = new KRBlowFish(KRToolString::changeStringToVectorChar(key));
}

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
    return eng::UserDefaults::instance().getStringForKey(keyText(key), "");
}

bool KRUserData::decodes(const std::string& stored) const {
    std::string bytes = eng::base64::decode(stored);
    if (bytes.empty() || bytes.size() % 8 != 0 || eng::base64::encode(bytes) != stored) return false;
    blowFish_->DecryptBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size() / 8);
    const auto pad = static_cast<unsigned char>(bytes.back());
    if (pad < 1 || pad > 8) return false;
    for (size_t i = bytes.size() - pad; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != pad) return false;
    for (size_t i = 0; i < bytes.size() - pad; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
    }
    return true;
}

void KRUserData::setEncrypted(const char* key, const std::string& plain) {
    const std::string stored = getFromLocal(key);
    if (!stored.empty() && !GetInstance()->decodes(stored)) {
        const std::string aside = keyText(key) + kUndecodableSuffix;
        if (getFromLocal(aside.c_str()).empty()) {
            setToLocal(aside.c_str(), stored);
            eng::log("KRUserData: \"%s\" does not decode with this device's key; its stored text is kept under \"%s\"",
                     keyText(key).c_str(), aside.c_str());
        }
    }
    setToLocal(key, EncryptString(plain));
}

void KRUserData::setBoolForKey(const char* key, bool value) { setEncrypted(key, value ? "1" : "0"); }

void KRUserData::setIntForKey(const char* key, int value) { setEncrypted(key, std::to_string(value)); }

void KRUserData::setFloatForKey(const char* key, float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
    setEncrypted(key, buf);
}

void KRUserData::setStringForKey(const char* key, const std::string& value) { setEncrypted(key, value); }

bool KRUserData::getBoolForKey(const char* key, bool defaultValue) {
    const std::string stored = getFromLocal(key);
    if (stored.empty()) return defaultValue;
    return DecryptString(stored) == "1";
}

int KRUserData::getIntForKey(const char* key, int defaultValue) {
    const std::string stored = getFromLocal(key);
    if (stored.empty()) return defaultValue;
    return leadingInt(DecryptString(stored));
}

float KRUserData::getFloatForKey(const char* key, float defaultValue) {
    const std::string stored = getFromLocal(key);
    if (stored.empty()) return defaultValue;
    return leadingFloat(DecryptString(stored));
}

std::string KRUserData::getStringForKey(const char* key, const std::string& defaultValue) {
    const std::string stored = getFromLocal(key);
    if (stored.empty()) return defaultValue;
    return DecryptString(stored);
}

void KRUserData::flush() { eng::UserDefaults::instance().apply(); }

bool KRUserData::flushDurably() { return eng::UserDefaults::instance().flush(); }
