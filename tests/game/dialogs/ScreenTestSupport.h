#pragma once
// Shared pieces of the tests of the screens between runs: a headless scene with an opening
// screen that records what its children report, a fresh platform fake and facade, the role
// catalogue and sounds as at a first start, event counters, and frames of known size.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/TovaGlobal.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/textures/SpriteFrameCache.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "roles/KRSoundHelper.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "testing/fakes/PlatformFake.h"
#include "tests/game/ui/RecordingLayer.h"
#include "tests/game/ui/UiTestSupport.h"
#include "testing/Harness.h"

namespace screentest {

// Counts the dispatches of one custom event and keeps the value the last one carried in its
// user-data pointer (TovaGlobal's int and long events).
class EventCounter {
public:
    explicit EventCounter(std::string name) : name_(std::move(name)) {
        listener_ = eng::Director::instance().eventDispatcher().addCustomEventListener(
            name_, [this](eng::EventCustom* e) {
                ++count;
                lastValue = TovaGlobal::eventValue(e);
            });
    }
    ~EventCounter() {
        if (listener_) eng::Director::instance().eventDispatcher().removeEventListener(listener_);
    }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int count = 0;
    long lastValue = -1;

private:
    std::string name_;
    eng::EventListenerCustom* listener_ = nullptr;
};

// The shipped atlases the screens between runs draw from, as the game scene loads them.
inline void loadAtlases() {
    for (const char* atlas :
         {"game0", "game1", "game10", "game11", "game12", "game13", "english0", "english1", "english2"})
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string("GameImage/") + atlas + ".plist");
}

// Registers the animations of these roles, as the game scene does for all of them at start.
inline void registerRoles(std::initializer_list<int> ids) {
    for (int id : ids)
        eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/AE_Role" + std::to_string(id) +
                                                                 ".ExportJson");
}

// The frame `name` from the cache (null when absent), for comparing what a sprite shows.
inline eng::SpriteFrame* frame(const std::string& name) {
    return eng::SpriteFrameCache::instance().getSpriteFrameByName(name);
}

class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(const mrtest::Harness::Options& options = {}) : harness(options) {
        uitest::resetStores();
        PlatformFake::instance().reset();
        KRIosAndroid::destroyInstance();
        TovaRole::init();
        TovaRole::init_delay();
        TovaSound::init();
        loadAtlases();
        KRSoundHelper::GetInstance()->setMusicOn(true);
        opener = uitest::RecordingLayer::make("Opener.xml", PassThrough);
        harness.scene()->addChild(opener);
        harness.audio().clear();
    }
    ~ScreenTest() override {
        KRIosAndroid::destroyInstance();
        PlatformFake::instance().reset();
        uitest::resetStores();
    }

    PlatformFake& fake() { return PlatformFake::instance(); }
    void signIn(bool in) { fake().setBool("PXIsAccountLoggin", in); }
    // Answers the latest credit payment as the platform would, then runs the game thread.
    void answerPayment(bool ok) {
        KRAndroidCpp::toIns()->PXAsyncConsumeCreditCallback(fake().lastRequestId("PXAsyncConsumeCredit"), ok, "");
        harness.step();
    }
    // The effects played since the last audio clear.
    std::vector<std::string> effects() {
        std::vector<std::string> paths;
        for (const eng::AudioCall& c : harness.audio().callsOf(eng::AudioCall::Kind::PlayEffect)) paths.push_back(c.path);
        return paths;
    }
    // The children of the opener of class T.
    template <class T>
    std::vector<T*> openedOn(eng::Node* parent) const {
        std::vector<T*> found;
        for (eng::Node* child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }

    mrtest::Harness harness;
    uitest::ContentDir content;
    uitest::RecordingLayer* opener = nullptr;
};

}  // namespace screentest
