#pragma once
// The encrypted store builds its cipher key once per process from the device id. Every game
// test binary that reaches it scripts the same id first, through this environment.
#include <gtest/gtest.h>

#include "app/KRUserData.h"
#include "testing/fakes/PlatformFake.h"

namespace mrtest {

constexpr const char* kTestDeviceId = "test-device-0001";

class StoreTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        PlatformFake::instance().setText("PXGetDeviceID", kTestDeviceId);
        KRUserData::GetInstance();
    }
};

}  // namespace mrtest
