// The phone glue as Java drives it: a UI thread (this test's thread) and a GL thread. The
// start-up order, the frames' measured steps, touches with several pointers in design points,
// pause and resume with a lost context, the back key, low memory, and the calls that make no
// sense, each logged once and ignored.
#include "engine/android/PhoneGlue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/textures/TextureCache.h"
#include "testing/Harness.h"

namespace {

using Pointer = eng::PhoneGlue::Pointer;

// Runs what the test hands it on a thread of its own; while drawing, it draws frames in between.
class GlThread {
public:
    GlThread() : thread_([this] { loop(); }) {}
    // The flag is set under the mutex so that the loop cannot check it, miss the change and then
    // sleep for good. The join then waits for a task or frame still in progress.
    ~GlThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Posts a task and waits until it has run, so a task may capture the caller's locals by
    // reference, and the test may read what it wrote. The ticket is the task's place in the count:
    // with four posted before, it is 5 and the wait ends once done_ reaches 5. Calling this from
    // the GL thread itself would wait forever.
    void run(std::function<void()> task) {
        std::unique_lock<std::mutex> lock(mutex_);
        const uint64_t ticket = ++posted_;
        tasks_.push_back(std::move(task));
        // Loop and callers wait on the same condition variable, so every notification wakes them
        // all and each checks its own condition.
        wake_.notify_all();
        wake_.wait(lock, [&] { return done_ >= ticket; });
    }
    void setDrawing(bool drawing) {
        // Set by a task, so drawing_ needs no lock of its own. When setDrawing(false) returns, no
        // frame is in progress and the test may read what the frames recorded.
        run([this, drawing] { drawing_ = drawing; });
    }
    std::thread::id id() const { return thread_.get_id(); }

private:
    // Tasks come before frames, so a posted task waits for one frame at most plus the tasks ahead
    // of it. The mutex is released while a task or a frame runs; otherwise a caller could not post
    // anything in the meantime.
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (!tasks_.empty()) {
                auto task = std::move(tasks_.front());
                tasks_.pop_front();
                lock.unlock();
                task();
                lock.lock();
                ++done_;
                wake_.notify_all();
            } else if (drawing_) {
                lock.unlock();
                eng::PhoneGlue::instance().drawFrame();
                // A short rest between frames leaves the other thread room to take the mutex and
                // keeps the loop from spinning.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                lock.lock();
            } else {
                // A wake-up without a reason does no harm: the outer loop looks at the flag and
                // the queue again.
                wake_.wait(lock);
            }
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    uint64_t posted_ = 0, done_ = 0;
    bool drawing_ = false;  // GL thread only
    bool stop_ = false;
    // Declared last, so the mutex, the queue and the flags are constructed before the thread
    // starts to use them.
    std::thread thread_;
};

// A scene that records its steps, touches and back keys, and on which thread they came.
struct Recorder : eng::Node {
    void update(float dt) override {
        steps.push_back(dt);
        // Once false it stays false, so a single step on another thread is still visible at the
        // end of the test.
        onGlThread = onGlThread && std::this_thread::get_id() == glThread;
    }
    std::vector<float> steps;
    std::vector<std::string> touches;
    bool backKeyUsed = false;
    int backKeys = 0;
    std::thread::id glThread;
    bool onGlThread = true;
};

// The application object: records its call-ins and what stood ready at launch.
struct Calls {
    int launches = 0, backgrounds = 0, foregrounds = 0;
    std::string writableAtLaunch, firstSearchPathAtLaunch;
    std::vector<std::string> args;
    eng::Size winSizeAtLaunch;
    // Not owned: the running scene keeps the recorder alive, and the pointer is set only when
    // launch has finished building it.
    Recorder* recorder = nullptr;
};

// Stands in for the game. It writes into the fixture's Calls, not into itself, so the results can
// still be read whatever the glue does with the app object.
class FakeApp : public eng::PhoneApp {
public:
    explicit FakeApp(Calls& calls) : calls_(calls) {}
    bool launch() override {
        ++calls_.launches;
        // Folder and search path are read before anything else is done, since the glue must have
        // set them before it calls launch.
        calls_.writableAtLaunch = eng::FileUtils::instance().getWritablePath();
        const auto& paths = eng::FileUtils::instance().getSearchPaths();
        calls_.firstSearchPathAtLaunch = paths.empty() ? "" : paths.front();
        eng::Director& director = eng::Director::instance();
        // With a fixed height of 640 points the width follows the surface: 2272 x 1280 pixels give
        // 1280 / 640 = 2 pixels per point and 2272 / 2 = 1136 points.
        director.setDesignResolution(eng::Size(1136, 640), eng::ResolutionPolicy::FixedHeight);
        calls_.winSizeAtLaunch = director.getWinSize();
        eng::Scene* scene = eng::Scene::create();
        auto* recorder = new Recorder;
        // The pool takes over the reference from new; being a child of the scene is what keeps the
        // recorder alive afterwards.
        recorder->autorelease();
        recorder->glThread = std::this_thread::get_id();
        scene->addChild(recorder);
        recorder->scheduleUpdate();
        auto& events = director.eventDispatcher();
        auto* touch = eng::EventListenerTouchOneByOne::create();
        // Writes a touch as phase, pointer id and whole design points, such as "began 3 100,500";
        // fractions are cut off.
        auto note = [recorder](const char* phase, eng::Touch* t) {
            recorder->touches.push_back(std::string(phase) + " " + std::to_string(t->getId()) + " " +
                                        std::to_string(int(t->getLocation().x)) + "," +
                                        std::to_string(int(t->getLocation().y)));
        };
        touch->onTouchBegan = [note](eng::Touch* t) {
            note("began", t);
            // Returning true claims the touch; without it the later phases would not be delivered
            // to this listener.
            return true;
        };
        touch->onTouchMoved = [note](eng::Touch* t) { note("moved", t); };
        touch->onTouchEnded = [note](eng::Touch* t) { note("ended", t); };
        touch->onTouchCancelled = [note](eng::Touch* t) { note("cancelled", t); };
        events.addEventListenerWithSceneGraphPriority(touch, recorder);
        events.addEventListenerWithSceneGraphPriority(eng::EventListenerBackKey::create([recorder] {
            ++recorder->backKeys;
            // The return value says whether the key was used up. The tests switch it to see where
            // an unused key goes.
            return recorder->backKeyUsed;
        }), recorder);
        director.runWithScene(scene);
        calls_.recorder = recorder;
        return true;
    }
    void enterBackground() override {
        ++calls_.backgrounds;
        // The director outlives the app, so the fixture's destructor has to start it again for the
        // next test.
        eng::Director::instance().stopAnimation();
    }
    void enterForeground() override {
        ++calls_.foregrounds;
        eng::Director::instance().startAnimation();
    }

private:
    Calls& calls_;
};

// Draws into the software renderer; counts what the glue tells it.
struct RendererCalls {
    int made = 0, lost = 0, restored = 0;
    std::string order;
    int width = 0, height = 0;
};

class FakeRenderer : public eng::PhoneRenderer {
public:
    explicit FakeRenderer(RendererCalls& calls) : calls_(calls) {}
    eng::Renderer& renderer() override { return software_; }
    void contextLost() override {
        ++calls_.lost;
        // The order string shows what the two counters cannot: that the loss was reported before
        // the restore.
        calls_.order += "lost ";
    }
    bool restore() override {
        ++calls_.restored;
        calls_.order += "restore ";
        return true;
    }
    void setFramebufferSize(int w, int h) override {
        // Only noted: the software renderer keeps its small fixed size, so large surfaces cost the
        // tests nothing.
        calls_.width = w;
        calls_.height = h;
    }

private:
    RendererCalls& calls_;
    eng::SoftwareRenderer software_{64, 36};
};

class PhoneGlueTest : public ::testing::Test {
protected:
    // The glue is a single shared instance, so it is reset before this test's clock and factories
    // go in. The factories capture the fixture and are called while the GL thread runs surface
    // calls.
    PhoneGlueTest() : harness(options()) {
        glue().reset();
        glue().setClock([this] { return clock.load(); });
        glue().setAppFactory([this](const std::vector<std::string>& args) {
            calls.args = args;
            return std::make_unique<FakeApp>(calls);
        });
        glue().setRendererFactory([this] {
            ++rendererCalls.made;
            return std::make_unique<FakeRenderer>(rendererCalls);
        });
    }
    ~PhoneGlueTest() override {
        // The reset runs on the GL thread, where app and renderer were made. This works because
        // the body of a destructor runs before the members, gl among them, are destroyed.
        gl.run([] { eng::PhoneGlue::instance().reset(); });
        eng::Director::instance().startAnimation();
    }
    static mrtest::Harness::Options options() {
        mrtest::Harness::Options o;
        // The harness must not run a scene of its own, as the app starts one in launch.
        o.runScene = false;
        return o;
    }
    static eng::PhoneGlue& glue() { return eng::PhoneGlue::instance(); }

    void create(std::vector<std::string> args = {}) {
        eng::PhoneGlue::Start start;
        // Passed without a slash at the end; the launch test expects the glue to add it.
        start.filesDir = harness.writablePath() + "files";
        start.launchArgs = std::move(args);
        glue().create(std::move(start));
    }
    // Surface created and sized, as the GL thread gets it.
    void surface(int w = 2272, int h = 1280) {
        gl.run([w, h] {
            glue().surfaceCreated();
            glue().surfaceChanged(w, h);
        });
    }
    // Moves the clock first and then draws exactly one frame, so the advance is the interval this
    // frame measures. It returns after the frame, so recorded results can be read at once.
    void frame(double advance = 1.0 / 60) {
        clock = clock.load() + advance;
        gl.run([] { glue().drawFrame(); });
    }
    int logged(const std::string& part) {
        int n = 0;
        for (const std::string& line : harness.logLines()) n += line.find(part) != std::string::npos;
        return n;
    }

    mrtest::Harness harness;
    // Atomic because the test's thread sets it while the GL thread may be reading it for a frame.
    std::atomic<double> clock{100.0};
    Calls calls;
    RendererCalls rendererCalls;
    // Declared last and so destroyed first: the thread is joined while the clock and the records
    // it writes to still exist.
    GlThread gl;
};

TEST_F(PhoneGlueTest, StartsInOrderWritableFolderAssetsThenTheAppOnTheFirstSizedSurface) {
    create({"--seed", "7"});
    // Creating the surface and giving it a size are separate calls here, to show that the launch
    // waits for the second one.
    gl.run([] { glue().surfaceCreated(); });
    EXPECT_EQ(calls.launches, 0) << "no size yet";
    gl.run([] { glue().surfaceChanged(2272, 1280); });
    ASSERT_EQ(calls.launches, 1);
    EXPECT_EQ(calls.writableAtLaunch, harness.writablePath() + "files/");
    EXPECT_EQ(calls.args, (std::vector<std::string>{"--seed", "7"}));
    EXPECT_EQ(calls.winSizeAtLaunch, eng::Size(1136, 640));
    EXPECT_EQ(rendererCalls.made, 1);
    EXPECT_EQ(rendererCalls.width, 2272);
    EXPECT_NE(eng::Director::instance().getRenderer(), nullptr);

    // A new size re-sets the frame; the app keeps running.
    gl.run([] { glue().surfaceChanged(1280, 960); });
    EXPECT_EQ(calls.launches, 1);
    // The frame size takes the new pixels although neither the app nor the renderer is made again.
    EXPECT_EQ(eng::Director::instance().getFrameSize(), eng::Size(1280, 960));
    EXPECT_EQ(rendererCalls.height, 960);
}

TEST_F(PhoneGlueTest, FramesStepTheMeasuredIntervalClampedAfterAStall) {
    create();
    surface();
    frame();
    frame(0.020);
    // No time has passed on the clock, which must give a step of exactly zero and not a made-up
    // interval.
    frame(0.0);
    frame(5.0);  // a stall
    ASSERT_EQ(calls.recorder->steps.size(), 4u);
    EXPECT_FLOAT_EQ(calls.recorder->steps[0], 1.f / 60) << "the first frame steps one frame interval";
    EXPECT_FLOAT_EQ(calls.recorder->steps[1], 0.020f);
    EXPECT_FLOAT_EQ(calls.recorder->steps[2], 0.f);
    EXPECT_FLOAT_EQ(calls.recorder->steps[3], float(eng::PhoneGlue::kMaxFrameStep));
    EXPECT_TRUE(calls.recorder->onGlThread);
}

TEST_F(PhoneGlueTest, TouchesOfSeveralPointersArriveInDesignPointsOnTheGlThread) {
    create();
    surface(2272, 1280);  // two pixels per point
    frame();
    // At two pixels per point and with y turned to point upwards, (200, 280) becomes x = 200 / 2 =
    // 100 and y = 640 - 280 / 2 = 500.
    glue().touchBegan({3, 200, 280});
    glue().touchBegan({5, 2000, 1000});
    glue().touchesMoved({{3, 210, 290}, {5, 2010, 1010}});
    glue().touchEnded({3, 220, 300});
    glue().touchesCancelled({{5, 2020, 1020}});
    // Reading the list here needs no lock: the GL thread is idle until the next frame is asked
    // for.
    EXPECT_TRUE(calls.recorder->touches.empty()) << "nothing reaches the scene from the UI thread";
    frame();
    EXPECT_EQ(calls.recorder->touches,
              (std::vector<std::string>{"began 3 100,500", "began 5 1000,140", "moved 3 105,495", "moved 5 1005,135",
                                        "ended 3 110,490", "cancelled 5 1010,130"}));
}

TEST_F(PhoneGlueTest, PauseWaitsForTheBackgroundAndResumeRestoresTheRendererInTheNewContext) {
    create();
    surface();
    frame();
    glue().touchBegan({1, 10, 10});
    frame();
    // pause hands its work to the GL thread and waits for it, so frames must keep coming while it
    // is called.
    gl.setDrawing(true);
    glue().pause();
    EXPECT_EQ(calls.backgrounds, 1) << "pause returns once the background call-in has run";
    EXPECT_EQ(harness.audio().callsOf(eng::AudioCall::Kind::PauseAllEffects).size(), 1u) << "no effect sounds on";
    gl.setDrawing(false);
    // The pointer went down at pixel (10, 10), which is 5 points from the left and 640 - 5 = 635
    // from the bottom.
    EXPECT_EQ(calls.recorder->touches.back(), "cancelled 1 5,635") << "a held pointer is let go";

    // The context is destroyed with the surface; the new surface comes with a new one.
    clock = clock.load() + 30.0;
    // Resume is called before the new surface arrives; the foreground call-in is checked only when
    // both have happened.
    glue().resume();
    surface();
    EXPECT_EQ(calls.foregrounds, 1);
    EXPECT_EQ(harness.audio().callsOf(eng::AudioCall::Kind::ResumeAllEffects).size(), 1u);
    EXPECT_EQ(rendererCalls.order, "lost restore ");
    EXPECT_EQ(rendererCalls.made, 1) << "the renderer is kept, its GL names made again";
    const size_t before = calls.recorder->steps.size();
    // The clock moves by 30 seconds during the pause and by 1/60 here, yet the step must be zero:
    // measuring starts afresh with this frame.
    frame();
    ASSERT_EQ(calls.recorder->steps.size(), before + 1);
    EXPECT_FLOAT_EQ(calls.recorder->steps.back(), 0.f) << "the time away is not played: the first frame shows the game as it stood";
    frame(0.02);
    EXPECT_FLOAT_EQ(calls.recorder->steps.back(), 0.02f);
    EXPECT_EQ(calls.launches, 1);
}

TEST_F(PhoneGlueTest, UiThreadCallsRaceTheGlThreadSafely) {
    create();
    surface();
    frame();
    gl.setDrawing(true);
    // Touches and back keys from this thread while the GL thread draws; then a pause in the middle.
    for (int i = 0; i < 200; ++i) {
        // The ids go round from 0 to 3, and each pointer is up again before its id is used once
        // more.
        glue().touchBegan({i % 4, float(i), float(i)});
        glue().touchesMoved({{i % 4, float(i + 1), float(i + 1)}});
        glue().touchEnded({i % 4, float(i + 2), float(i + 2)});
        // At this point the last pointer is up for the caller, but its events may still be waiting
        // for a frame, so the pause has to deal with a queue that is not empty.
        if (i == 100) {
            glue().pause();
            glue().resume();
        }
        glue().backKey();
    }
    // The last pause has no resume, which gives two backgrounds to one foreground. It also
    // finishes what is still waiting before the totals are compared.
    glue().pause();
    gl.setDrawing(false);
    EXPECT_EQ(calls.backgrounds, 2);
    EXPECT_EQ(calls.foregrounds, 1);
    // Every pointer that went down came up (or was cancelled by the pause), on the GL thread.
    int began = 0, finished = 0;
    for (const std::string& t : calls.recorder->touches) {
        began += t.rfind("began", 0) == 0;
        finished += t.rfind("ended", 0) == 0 || t.rfind("cancelled", 0) == 0;
    }
    // Makes sure that touches arrived at all, since zero would also equal zero below.
    EXPECT_GT(began, 0);
    EXPECT_EQ(began, finished);
    EXPECT_TRUE(calls.recorder->onGlThread);
}

TEST_F(PhoneGlueTest, TheBackKeyGoesToTheSceneAndWhatNobodyUsesToTheActivity) {
    int unused = 0;
    eng::PhoneGlue::Start start;
    start.filesDir = harness.writablePath() + "files";
    start.backKeyUnused = [&] { ++unused; };
    glue().create(std::move(start));
    surface();
    frame();
    // Written directly from the test's thread, which is fine only because no frame is being drawn.
    calls.recorder->backKeyUsed = true;
    glue().backKey();
    frame();
    EXPECT_EQ(calls.recorder->backKeys, 1);
    EXPECT_EQ(unused, 0);
    calls.recorder->backKeyUsed = false;
    glue().backKey();
    frame();
    EXPECT_EQ(calls.recorder->backKeys, 2);
    EXPECT_EQ(unused, 1) << "nothing to close: the activity is told";
}

TEST_F(PhoneGlueTest, LowMemoryDropsTexturesNothingShows) {
    create();
    surface();
    frame();
    eng::TextureCache& cache = eng::TextureCache::instance();
    // The RefPtr plays the part of a node showing the texture: a second holder besides the cache.
    // "idle" has none, so it is the one to go.
    eng::RefPtr<eng::Texture> shown(eng::Texture::createWithRGBA(2, 2, std::vector<uint8_t>(16, 255), false));
    cache.addTexture(shown.get(), "shown");
    cache.addTexture(eng::Texture::createWithRGBA(2, 2, std::vector<uint8_t>(16, 0), false), "idle");
    frame();  // the pool lets "idle" go: the cache holds it alone
    glue().lowMemory();
    // The request is made on the UI thread, so its effect is looked for after one more frame on
    // the GL thread.
    frame();
    EXPECT_NE(cache.getTextureForKey("shown"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("idle"), nullptr);
}

TEST_F(PhoneGlueTest, SenselessCallsAreLoggedOnceAndIgnored) {
    // Before anything exists.
    gl.run([] { glue().drawFrame(); glue().drawFrame(); });
    EXPECT_EQ(logged("a frame before the surface had a size"), 1);

    create();
    glue().resume();  // a new activity is resumed once: nothing to say
    EXPECT_EQ(logged("resume without a pause"), 0);
    // The first resume above belonged to the new activity. These two have no pause before them and
    // share one line in the log.
    glue().resume();
    glue().resume();
    EXPECT_EQ(logged("resume without a pause"), 1);
    gl.run([] {
        glue().surfaceCreated();
        glue().surfaceChanged(0, 0);
        glue().surfaceChanged(0, 0);
    });
    EXPECT_EQ(calls.launches, 0);
    EXPECT_EQ(logged("a surface of 0 x 0"), 1);
    // The refused size must not spoil the start: the next proper size still launches the app.
    gl.run([] { glue().surfaceChanged(1136, 640); });
    EXPECT_EQ(calls.launches, 1);

    gl.run([] {
        // The surface already exists from above, so both calls are repeats; they give one line and
        // no second renderer.
        glue().surfaceCreated();
        glue().surfaceCreated();
    });
    EXPECT_EQ(logged("a second surface created without a pause"), 1);
    EXPECT_EQ(rendererCalls.made, 1);

    // Pointer 9 never went down, so its move and its end share one message and neither reaches the
    // scene. The second start of pointer 2 is dropped too, which leaves a single touch, at 640 - 1
    // = 639 with one pixel per point.
    glue().touchesMoved({{9, 1, 1}});
    glue().touchEnded({9, 1, 1});
    glue().touchBegan({2, 1, 1});
    glue().touchBegan({2, 1, 1});
    frame();
    EXPECT_EQ(logged("a touch of a pointer that is not down"), 1);
    EXPECT_EQ(logged("a pointer began twice"), 1);
    EXPECT_EQ(calls.recorder->touches, (std::vector<std::string>{"began 2 1,639"}));
    // The repeated create must leave the running game alone: no second launch, and frames still
    // step.
    create();
    EXPECT_EQ(logged("the activity was created a second time"), 1);
    EXPECT_EQ(calls.launches, 1);
    frame();
    EXPECT_FALSE(calls.recorder->steps.empty()) << "the game runs on";
}

}  // namespace
