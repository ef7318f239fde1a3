#pragma once
// Every bridge test starts with the activity double installed, a fresh facade and an empty
// game-thread queue.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "platform/KRIosAndroid.h"
#include "tests/bridge/ActivityDouble.h"

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(activity.open(error)) << error;
        eng::Director::instance().reset();
        KRIosAndroid::destroyInstance();
    }
    void TearDown() override {
        activity.install(true);
        activity.reset();
        KRIosAndroid::destroyInstance();
        eng::Director::instance().reset();
    }
    void step() { eng::Director::instance().stepFrame(1.f / 60.f); }

    bridgetest::ActivityDouble activity;
};
