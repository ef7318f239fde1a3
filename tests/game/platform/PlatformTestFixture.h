#pragma once
// Shared set-up of the platform tests: a headless harness, a fresh facade and a clean fake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/KRRefValue.h"
#include "engine/director/Director.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "testing/fakes/PlatformFake.h"
#include "testing/Harness.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformFake::instance().reset();
        KRIosAndroid::destroyInstance();
    }
    void TearDown() override {
        KRIosAndroid::destroyInstance();
        PlatformFake::instance().reset();
    }

    KRIosAndroid& px() { return *KRIosAndroid::GetInstance(); }
    KRAndroidCpp& java() { return *KRAndroidCpp::toIns(); }
    PlatformFake& fake() { return PlatformFake::instance(); }
    int lastId(const std::string& javaMethod) { return fake().lastRequestId(javaMethod); }
    // Runs the tasks posted to the game thread.
    void step() { harness.step(); }

    mrtest::Harness harness;
};

// Records the payloads of one custom event while it lives.
template <class Payload>
class EventProbe {
public:
    explicit EventProbe(const std::string& name) : name_(name) {
        eng::Director::instance().eventDispatcher().addCustomEventListener(name, [this](eng::EventCustom* e) {
            ++count;
            auto* holder = static_cast<KRRefValue<Payload>*>(e->getUserData());
            hadPayload = holder != nullptr;
            if (holder) last = holder->getRefValue();
        });
    }
    ~EventProbe() { eng::Director::instance().eventDispatcher().removeCustomEventListeners(name_); }

    int count = 0;
    bool hadPayload = false;
    Payload last{};

private:
    std::string name_;
};
