// The application object's three call-ins.
#include "scene/KRApplication.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scene/KRLaunchScene.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaults.h"
#include "engine/io/UserDefaultsFormat.h"
#include "engine/render/Renderer.h"
#include "roles/KRSoundHelper.h"
#include "tests/game/gameplay/RunTestSupport.h"

namespace {

// A renderer that draws nothing. The tests need an object whose address they can recognise in the
// director.
class NullView : public eng::Renderer {
public:
    void beginFrame(eng::Size) override {}
    void drawQuad(const eng::Texture*, const eng::Quad&) override {}
    void pushClip(const eng::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
};

class ApplicationTest : public runtest::RunTest {
protected:
    // The director outlives the fixture, so its pointer to the view is cleared here, before the
    // member it points to is destroyed.
    ~ApplicationTest() override { eng::Director::instance().setRenderer(nullptr); }
    // The maker notes the title of every request, so titles also counts how often a view was asked
    // for. It uses members declared further down and must therefore not run before the fixture is
    // fully constructed.
    KRApplication app{[this](const std::string& title) -> eng::Renderer* {
        titles.push_back(title);
        return &view;
    }};
    NullView view;
    std::vector<std::string> titles;
};

TEST_F(ApplicationTest, LaunchMakesTheViewAndRunsTheLaunchScene) {
    // Set to a value launching would not choose, so that 1/60 below can come from the launch
    // alone.
    eng::Director::instance().setAnimationInterval(1.0);
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(titles, (std::vector<std::string>{"MarbleRush"}));
    EXPECT_EQ(eng::Director::instance().getRenderer(), &view);
    EXPECT_DOUBLE_EQ(eng::Director::instance().getAnimationInterval(), 1.0 / 60.0);
    harness.step();
    EXPECT_NE(harness.find<KRLaunchScene>(), nullptr);
    EXPECT_NE(TovaGlobal::s_beginTime, 0) << "the gift clock starts";
    const KRApplication::SurfaceAttributes surface = KRApplication::getSurfaceAttributes();
    EXPECT_EQ(std::vector<int>({surface.red, surface.green, surface.blue, surface.alpha, surface.depth, surface.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));

    // A view already there is kept.
    KRApplication second([this](const std::string& title) -> eng::Renderer* {
        // Would add a second title if it were called. The list staying at one entry shows that the
        // view already in the director was used.
        titles.push_back(title);
        return nullptr;
    });
    second.applicationDidFinishLaunching();
    EXPECT_EQ(titles.size(), 1u);
}

TEST_F(ApplicationTest, BackgroundStopsTheLoopSchedulesNoticesAndPausesMusic) {
    app.applicationDidFinishLaunching();
    KRSoundHelper::GetInstance()->playBackGroundSound("SoundFiles/Mus_Main.mp3");
    app.applicationDidEnterBackground();
    EXPECT_FALSE(eng::Director::instance().isAnimating());
    EXPECT_EQ(calls("PXDelayPush"), 2) << "notices are on by default";
    EXPECT_EQ(harness.audio().callsOf(eng::AudioCall::Kind::PauseMusic).size(), 1u);
    EXPECT_NE(TovaGlobal::getEndTime(), 0);

    TovaGlobal::setOpenNotice(false);
    // The calls are counted from the start of the test, so still being 2 means this second trip to
    // the background scheduled nothing.
    app.applicationDidEnterBackground();
    EXPECT_EQ(calls("PXDelayPush"), 2);
}

TEST_F(ApplicationTest, BackgroundReturnsWithTheStoreOnDisk) {
    app.applicationDidFinishLaunching();
    harness.step();
    // Changed between frames, so a store that is written at the end of a frame would not have it
    // yet. Going to the background has to write it out itself.
    TovaGlobal::addGold(7);  // set in a frame that has not ended
    app.applicationDidEnterBackground();
    // No frame ran since: the file itself, as a process killed now would leave it.
    std::map<std::string, std::string> onDisk;
    ASSERT_TRUE(eng::userdefaults::parse(
        eng::FileUtils::instance().getDataFromFile(harness.writablePath() + eng::UserDefaults::kFileName), onDisk));
    EXPECT_EQ(onDisk["s_endTimeKey"], std::to_string(TovaGlobal::getEndTime()));
    // The test has no expected value for the gift time, so it checks that the key was written.
    EXPECT_EQ(onDisk.count("s_giftTime"), 1u);
    EXPECT_EQ(onDisk["s_goldKey"], "7");
}

TEST_F(ApplicationTest, ForegroundRestartsTheLoopTellsTheScreensAndResumesMusic) {
    app.applicationDidFinishLaunching();
    int told = 0;
    eng::RefPtr<eng::EventListenerCustom> listener(eng::Director::instance().eventDispatcher().addCustomEventListener(
        TovaGlobal::s_willEnterForegroundEvent, [&](eng::EventCustom*) { ++told; }));
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(eng::Director::instance().isAnimating());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(harness.audio().callsOf(eng::AudioCall::Kind::ResumeMusic).size(), 1u);
    // The listener refers to a local counter, so it is taken off the dispatcher before that
    // counter goes out of scope.
    eng::Director::instance().eventDispatcher().removeEventListener(listener.get());
}

}  // namespace
