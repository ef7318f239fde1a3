// Platform notices become game events with their payloads, on the game thread.
#include <thread>

#include "tests/game/platform/PlatformTestFixture.h"

// Calls the Java entry points for platform notices and reads what arrives as game events through
// probes that keep a count, the last payload and whether there was one. A notice is held when it
// comes in and dispatched by a frame step, whichever thread sent it, so a test steps before it
// checks a probe. Broken or unknown input still leads to an event, but with an empty map.
TEST_F(PlatformTest, NoticesWithoutOrWithSimplePayloads) {
    EventProbe<int> closeCenter("Event_ClosePXUserCenter");
    EventProbe<int> mission("Event_PXAcceptMission");
    EventProbe<int> login("Event_LoginStateChanged");
    EventProbe<int> credit("Event_PXCreditChange");
    EventProbe<int> lbs("Event_CloseLBSByChallenge");
    EventProbe<std::string> shake("Event_PXShakeFindUser");
    std::thread javaThread([&] {
        java().PXEventCloseUserCenter();
        java().PXEventAcceptMission();
        java().PXEventLoginStateChanged(2);
        java().PXEventCreditChanged(150);
        java().PXEventCloseLBSByChallenge(-1);
        java().PXEventShakeFindUser("{\"uid\":5}");
    });
    // Joining first makes sure that the six notices have been handed over, so a count of zero
    // means they wait for the step.
    javaThread.join();
    EXPECT_EQ(login.count, 0) << "dispatched only on the game thread";
    step();
    EXPECT_EQ(closeCenter.count, 1);
    EXPECT_FALSE(closeCenter.hadPayload);
    EXPECT_EQ(mission.count, 1);
    EXPECT_FALSE(mission.hadPayload);
    EXPECT_EQ(login.last, 2);
    EXPECT_EQ(credit.last, 150);
    EXPECT_EQ(lbs.last, -1);
    EXPECT_EQ(shake.last, "{\"uid\":5}");
}

TEST_F(PlatformTest, DefaultPageChallengeNoticesCarryMaps) {
    EventProbe<eng::Value> accepted("Event_PXDefaultPageAcceptedChallenge");
    EventProbe<eng::Value> invited("Event_PXDefaultPageInvitedChallenge");
    java().PXEventDefaultPageAcceptedChallenge(R"({"credit":30,"remainingTime":600,"challengeId":4})");
    java().PXEventDefaultPageInvitedChallenge(R"({"challengeId":7,"credit":20})");
    step();
    // The challengeId of the notice is not passed on for an accepted challenge.
    EXPECT_EQ(accepted.last.asValueMap(), (eng::ValueMap{{"nCredit", 30}, {"nRemainingTime", 600}}));
    // The notice names no remaining time, so the map carries 0 for it.
    EXPECT_EQ(invited.last.asValueMap(),
              (eng::ValueMap{{"nChallengeId", 7}, {"nCredit", 20}, {"nRemainingTime", 0}}));

    // Neither an empty text nor broken JSON may swallow the event: the counts go from 1 to 2 and
    // the maps are empty.
    java().PXEventDefaultPageAcceptedChallenge("");
    java().PXEventDefaultPageInvitedChallenge("{broken");
    step();
    EXPECT_EQ(accepted.count, 2);
    EXPECT_EQ(invited.count, 2);
    EXPECT_TRUE(accepted.last.asValueMap().empty());
    EXPECT_TRUE(invited.last.asValueMap().empty());
}

TEST_F(PlatformTest, PushPayloadByType) {
    struct Case {
        const char* type;
        const char* value;
        eng::ValueMap expected;
    };
    // The challenge id is read from the leading digits: 17abc gives 17, an empty text 0, and a
    // number too large for an int ends at 2147483647. For top the value is ignored, and an unknown
    // type gives an empty map.
    const Case cases[] = {
        {"top", "ignored", {{"type", "top"}}},
        {"challenge", "42", {{"type", "challenge"}, {"challengeId", 42}}},
        {"challenge", "17abc", {{"type", "challenge"}, {"challengeId", 17}}},
        {"challenge", "", {{"type", "challenge"}, {"challengeId", 0}}},
        {"challenge", "99999999999", {{"type", "challenge"}, {"challengeId", 2147483647}}},
        {"tag", "weekly", {{"type", "tag"}, {"tag", "weekly"}}},
        {"other", "1", {}},
        {"", "", {}},
    };
    EventProbe<eng::Value> push("Event_PushReceive");
    int expectedCount = 0;
    for (const Case& c : cases) {
        java().PXEventReceivePush(c.type, c.value);
        // Stepping inside the loop keeps the cases apart, so that the last payload belongs to this
        // one.
        step();
        EXPECT_EQ(push.count, ++expectedCount) << "sent in every case";
        EXPECT_EQ(push.last.asValueMap(), c.expected) << c.type << "/" << c.value;
    }
}
