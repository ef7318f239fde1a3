#pragma once
// Shared base of the tests of panels that talk to the platform (rankings, challenges): the
// shipped layouts and the atlases a panel draws from, a fresh facade and fake, a screen that
// records what its children report, JSON arrays, an event counter and taps on nodes wherever
// they are drawn.
#include <initializer_list>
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
#include "testing/fakes/PlatformFake.h"
#include "tests/game/ui/RecordingLayer.h"
#include "tests/game/ui/UiTestSupport.h"
#include "testing/Harness.h"

namespace uitest {

// "[a,b,...]" from JSON texts.
inline std::string jsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

// Counts the dispatches of one custom event while it lives.
class EventCounter {
public:
    explicit EventCounter(const std::string& name) : name_(name) {
        eng::Director::instance().eventDispatcher().addCustomEventListener(name, [this](eng::EventCustom*) { ++count; });
    }
    ~EventCounter() { eng::Director::instance().eventDispatcher().removeCustomEventListeners(name_); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    int count = 0;

private:
    std::string name_;
};

class PanelTest : public ::testing::Test {
protected:
    PanelTest(const mrtest::Harness::Options& options, std::initializer_list<const char*> atlases)
        : harness(options) {
        PlatformFake::instance().reset();
        KRIosAndroid::destroyInstance();
        resetStores();
        TovaSound::init();
        TovaRole::init();
        TovaRole::init_delay();
        for (const char* atlas : atlases) {
            const std::string texture = KRGameHelper::rResouceImageName(atlas);
            eng::TextureCache::instance().addImage(texture);
            eng::SpriteFrameCache::instance().addSpriteFramesWithFile(KRGameHelper::rResoucePlistName(atlas), texture);
        }
        screen = RecordingLayer::make("Host.xml", PassThrough);
        harness.scene()->addChild(screen);
    }
    ~PanelTest() override {
        harness.scene()->removeAllChildren();
        harness.step();
        // Drops the completions still waiting, and the screens they keep.
        KRIosAndroid::destroyInstance();
        PlatformFake::instance().reset();
        KRGameHelper::initLocalLanguage();  // back to English
        resetStores();
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
    }

    PlatformFake& fake() { return PlatformFake::instance(); }
    KRAndroidCpp& java() { return *KRAndroidCpp::toIns(); }

    // Where `node` is drawn, in screen points.
    static eng::Vec2 worldOf(eng::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        harness.tap(worldOf(node));
        harness.step();
    }

    mrtest::Harness harness;
    RecordingLayer* screen = nullptr;
};

}  // namespace uitest
