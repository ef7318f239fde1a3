#pragma once
// Shared pieces of the ranking tests: the shipped layouts and pictures, a fresh facade and fake,
// a screen that records what its children report, answers built from small records, and taps on
// nodes wherever they are drawn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/KRGameHelper.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "tests/fakes/PlatformFake.h"
#include "tests/game/ui/RecordingLayer.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/Harness.h"

namespace ranktest {

constexpr int kMyUid = 7;

// One ranking entry as the platform sends it.
inline std::string user(int uid, int rank, int score = 100, const std::string& name = "player", bool guest = false,
                        const std::string& avatar = "") {
    return "{\"uid\":" + std::to_string(uid) + ",\"name\":\"" + name + "\",\"score\":" + std::to_string(score) +
           ",\"rank\":" + std::to_string(rank) + ",\"avatar\":\"" + avatar + "\",\"guest\":" +
           (guest ? "true" : "false") + "}";
}

inline std::string array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

// `count` entries ranked 1.., the signed-in player at `myIndex` (none when negative).
inline std::vector<std::string> users(int count, int myIndex = -1) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(user(i == myIndex ? kMyUid : 100 + i, i + 1, 1000 - i));
    return out;
}

inline std::string rankListJson(int timeToWeekly, const std::vector<std::string>& ranks) {
    return "{\"timeToWeekly\":" + std::to_string(timeToWeekly) + ",\"ranks\":" + array(ranks) + "}";
}

// A reward block: absent, or present with its rank and credits.
struct Block {
    bool present = false;
    int rank = 0;
    int credits = 0;
};

inline std::string blockJson(const Block& b, const std::string& extra = "") {
    return "{\"rank\":" + std::to_string(b.rank) + ",\"resources\":{\"1100\":" + std::to_string(b.credits) +
           ",\"1101\":1}" + extra + "}";
}

inline std::string awardsJson(const Block& daily, const Block& weekly,
                              const std::vector<std::string>& pastWeek = {}) {
    std::string out = "{";
    if (daily.present) out += "\"daily\":" + blockJson(daily, ",\"isZeroNoAward\":false") + ",";
    if (weekly.present) out += "\"weekly\":" + blockJson(weekly, ",\"ranking\":" + array(pastWeek)) + ",";
    return out + "\"timeToWeekly\":100,\"ranks\":[]}";
}

// Counts the dispatches of one custom event while it lives.
class EventCounter {
public:
    explicit EventCounter(const std::string& name) : name_(name) {
        eng::Director::instance().eventDispatcher().addCustomEventListener(name, [this](eng::EventCustom*) { ++count; });
    }
    ~EventCounter() { eng::Director::instance().eventDispatcher().removeCustomEventListeners(name_); }
    int count = 0;

private:
    std::string name_;
};

class RankTest : public ::testing::Test {
protected:
    RankTest() : RankTest(mrtest::Harness::Options()) {}
    explicit RankTest(const mrtest::Harness::Options& options) : harness(options) {
        PlatformFake::instance().reset();
        KRIosAndroid::destroyInstance();
        uitest::resetStores();
        TovaSound::init();
        TovaRole::init();
        TovaRole::init_delay();
        for (const char* atlas : {"game1", "game14", "game15", "english0"}) {
            const std::string texture = KRGameHelper::rResouceImageName(atlas);
            eng::TextureCache::instance().addImage(texture);
            eng::SpriteFrameCache::instance().addSpriteFramesWithFile(KRGameHelper::rResoucePlistName(atlas), texture);
        }
        screen = uitest::RecordingLayer::make("Host.xml", PassThrough);
        harness.scene()->addChild(screen);
    }
    ~RankTest() override {
        harness.scene()->removeAllChildren();
        harness.step();
        // Drops the completions still waiting, and the screens they keep.
        KRIosAndroid::destroyInstance();
        PlatformFake::instance().reset();
        KRGameHelper::initLocalLanguage();  // back to English
        uitest::resetStores();
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
    }

    PlatformFake& fake() { return PlatformFake::instance(); }
    KRAndroidCpp& java() { return *KRAndroidCpp::toIns(); }
    void deviceLanguage(const std::string& code) {
        fake().setText("PXGetLanguage", code);
        KRGameHelper::initLocalLanguage();
        uitest::resetStores();
    }
    void signIn(int uid = kMyUid) {
        fake().setText("PXGetMyUserDetailInfo", "{\"uid\":" + std::to_string(uid) + ",\"nickname\":\"me\"}");
        fake().setBool("PXIsAccountLoggin", true);
    }

    // Answers the latest request of its kind; the answer is handled in the next frame.
    void answerRankList(const std::string& json, bool ok = true) {
        java().PXAsyncRankListCallback(fake().lastRequestId("PXAsyncRankList"), ok, false, json);
        harness.step();
    }
    void answerAwards(const std::string& json, bool ok = true) {
        java().PXAsyncTakeAwardsAndGetRankingListCallback(fake().lastRequestId("PXAsyncTakeAwardsAndGetRankingList"),
                                                          ok, json);
        harness.step();
    }

    // Where `node` is drawn, in screen points.
    static eng::Vec2 worldOf(eng::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        harness.tap(worldOf(node));
        harness.step();
    }

    mrtest::Harness harness;
    uitest::RecordingLayer* screen = nullptr;
};

}  // namespace ranktest
