// The encrypted store: any stored text decrypts without fault, and any text survives
// encryption and decryption unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/KRUserData.h"
#include "engine/base/Log.h"
#include "fuzz/FuzzChecks.h"
#include "testing/fakes/PlatformFake.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const std::string&) {});
    PlatformFake::instance().setText("PXGetDeviceID", "fuzz-device-0001");
    KRUserData::GetInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KRUserData::DecryptString(text);
    FUZZ_CHECK(KRUserData::DecryptString(KRUserData::EncryptString(text)) == text);
    return 0;
}
