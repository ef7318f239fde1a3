#include "app/KRGameHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"
#include "tests/support/Harness.h"

namespace {

TEST(KRGameHelperTest, ResourceNamesLiveInTheImageFolder) {
    EXPECT_EQ(KRGameHelper::rResouceImageName("game1"), "GameImage/game1.pvr.ccz");
    EXPECT_EQ(KRGameHelper::rResoucePlistName("game1"), "GameImage/game1.plist");
    EXPECT_EQ(KRGameHelper::rResouceArmName("Armature/AE_stone"), "GameImage/Armature/AE_stone.ExportJson");
    EXPECT_FLOAT_EQ(KRGameHelper::getImageScale(), 1.0f);
}

TEST(KRGameHelperTest, PushEventDispatchesAtOnceWithThePayload) {
    mrtest::Harness h;
    std::vector<void*> received;
    eng::Director::instance().eventDispatcher().addCustomEventListener(
        "Event_LoginStateChanged", [&](eng::EventCustom* e) { received.push_back(e->getUserData()); });

    eng::Node* payload = eng::Node::create();
    KRGameHelper::pushEvent("Event_LoginStateChanged", payload);
    KRGameHelper::pushEvent("Event_LoginStateChanged", nullptr);
    KRGameHelper::pushEvent("Event_Unheard", payload);
    EXPECT_EQ(received, (std::vector<void*>{payload, nullptr}));
    EXPECT_EQ(payload->referenceCount(), 1u);  // what the dispatch held is given back
}

}  // namespace
