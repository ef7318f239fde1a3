/*
 * Boots the game in the harness, steps it under random input, then drains it and turns each broken
 * end check into a line of the result. One generator feeds the set-up, the touches, the platform
 * and the background trips, so the order of draws is part of what a seed replays. Within a frame
 * the platform answers first, then the app may leave or return, then touches go in and the game
 * steps, while Coverage collects figures for the report. The end checks expect nothing
 * outstanding, so the drain has to come before them.
 */
#include "tests/monkey/MonkeyRun.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>

#include "scene/KRApplication.h"
#include "app/KRTrace.h"
#include "scene/KRGameScene.h"
#include "app/KRUserData.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "platform/KRIosAndroid.h"
#include "testing/fakes/PlatformFake.h"
#include "tests/monkey/LifecycleMonkey.h"
#include "tests/monkey/MonkeyRandom.h"
#include "tests/monkey/PlatformMonkey.h"
#include "tests/monkey/ScreenCountCheck.h"
#include "tests/monkey/ScreenSurvey.h"
#include "tests/monkey/StoreReadBack.h"
#include "tests/monkey/TouchMonkey.h"
#include "tests/monkey/WaitWatch.h"
#include "testing/Harness.h"

namespace monkey {

namespace {

constexpr float kFrame = mrtest::Harness::kFrame;
// The same id serves each run, because a second run in one process would still use the cipher key
// built from the first run's id.
constexpr const char* kDeviceId = "monkey-device-0001";
constexpr int kSurveyEvery = 10;            // frames between looks at the screen
constexpr int kHousekeepingEvery = 1000;    // frames between trims of the fake's and log's records
constexpr int kBootFrames = 1200;
// With the next constant this allows one drain up to 400 x 30 = 12000 stepped frames, since
// answers held back past the time-out fall due only by stepping.
constexpr int kDrainRounds = 400;
constexpr int kDrainFramesPerRound = 30;
constexpr double kWaitSlackSeconds = 5.0;  // beyond the requests' time-outs
// The result screen's wait covers the score submission and the challenge record that may follow.
constexpr int kRequestsUnderOneWait = 2;
constexpr int kTimeOutRounds = 10;          // at the end, time-outs waited for in turn

eng::Director& director() { return eng::Director::instance(); }

// Counts the node itself and, by recursion, its whole subtree: a root with two leaf children gives
// 3. Null gives 0, so a missing scene needs no check by the caller.
size_t nodesUnder(const eng::Node* node) {
    if (!node) return 0;
    size_t n = 1;
    for (const eng::Node* child : node->getChildren()) n += nodesUnder(child);
    return n;
}

// Nodes alive outside the running scene, by the class of the root they hang from; roots that
// still hear events are marked and counted (the result). Such nodes are held by something
// other than the scene.
int reportDetached(std::ostream& out) {
    eng::Scene* running = director().getRunningScene();
    std::map<std::string, int> roots;
    size_t nodes = 0;
    int listening = 0;
    for (const eng::Node* n : eng::Node::allAlive()) {
        const eng::Node* top = n;
        while (top->getParent()) top = top->getParent();
        if (top == running) continue;
        ++nodes;
        // Only a root goes further, so a detached tree of five nodes adds 5 to the node count but
        // a single entry to the roots.
        if (top != n) continue;
        const bool hears = director().eventDispatcher().hasListenersForOwner(n);
        listening += hears;
        ++roots[classNameOf(*n) + (hears ? "(listening)" : "")];
    }
    out << "nodes alive outside the running scene: " << nodes;
    for (const auto& [name, n] : roots) out << " " << name << "=" << n;
    out << "\n";
    return listening;
}

// Null while another kind of scene, or none, is running, so callers must test the result.
KRGameScene* gameScene() { return dynamic_cast<KRGameScene*>(director().getRunningScene()); }

// The scene and screen figures come from surveys, so a screen that comes and goes between two
// surveys is not in them.
struct Coverage {
    std::set<std::string> scenes;
    std::map<std::string, long> screens;  // surveys that saw it
    long steppedFrames = 0;
    long backgroundFrames = 0;
    int maxWaitCount = 0;
    uint64_t longestWaitFrames = 0;  // the longest any one wait stayed up

    void note(const ScreenSurvey& s) {
        if (!s.sceneName.empty()) scenes.insert(s.sceneName);
        for (const std::string& name : s.screenNames) ++screens[name];
    }
};

void report(std::ostream& out, const Coverage& c, const TouchMonkey& touches, const PlatformMonkey& platform,
            const LifecycleMonkey& life, const StoreReadBack& store) {
    out << "frames stepped: " << c.steppedFrames << ", in background: " << c.backgroundFrames << "\n";
    out << "longest wait: " << c.longestWaitFrames << " frames\n";
    out << "background/foreground trips: " << life.trips() << "\n";
    const TouchMonkey::Counts& t = touches.counts();
    out << "touches: taps " << t.taps << ", button taps " << t.buttonTaps << ", drags " << t.drags
        << ", two-finger " << t.multiTouches << ", cancelled " << t.cancelled << "\n";
    out << "scenes visited (" << c.scenes.size() << "):";
    for (const std::string& s : c.scenes) out << " " << s;
    out << "\nscreens visited (" << c.screens.size() << "):";
    for (const auto& [name, n] : c.screens) out << " " << name << "=" << n;
    out << "\nrequests answered per outcome:";
    for (int o = 0; o < PlatformMonkey::kOutcomeCount; ++o)
        out << " " << PlatformMonkey::outcomeName(PlatformMonkey::Outcome(o)) << "=" << platform.outcomes()[size_t(o)];
    out << " (answers delivered " << platform.answersDelivered() << ", " << platform.answersFromAnotherThread()
        << " from another thread)\nrequests by method:";
    for (const auto& [m, n] : platform.requestsByMethod()) out << " " << m << "=" << n;
    out << "\nnotices by kind:";
    for (const auto& [k, n] : platform.noticesByKind()) out << " " << k << "=" << n;
    out << "\nhighest wait count: " << c.maxWaitCount << "\n";
    out << "store: " << store.writes() << " writes (" << store.failedWrites() << " failed), " << store.keysWatched()
        << " keys\n";
}

}  // namespace

// Only an unknown platform mode returns early. Other failures are collected: a failed boot skips
// the frame loop but still goes through the drain, the checks and the clean-up.
MonkeyResult runMonkey(const MonkeyOptions& options, std::ostream& out) {
    // Flushed before the game starts, so the values that replay the run are on record even if the
    // process dies during it.
    out << "monkey_run --frames " << options.frames << " --seed " << options.seed << " --platform "
        << options.platform << "\n" << std::flush;
    MonkeyResult result;
    PlatformMonkey::Mode mode = PlatformMonkey::Mode::Random;
    if (!PlatformMonkey::modeNamed(options.platform, mode)) {
        result.failures.push_back("no platform mode \"" + options.platform + "\"");
        return result;
    }
    auto fail = [&](const std::string& what) { result.failures.push_back(what); };

    // The frame size is drawn first and the language second; an extra draw put in between would
    // shift the later choices of an existing seed.
    MonkeyRandom random(options.seed);
    mrtest::Harness::Options harnessOptions;
    harnessOptions.runScene = false;  // the app runs its own scenes
    // Phones of several shapes: the screens lay out for the visible width.
    static const std::vector<eng::Size> kFrameSizes = {{1136, 640}, {960, 640},   {1280, 720},
                                                       {2340, 1080}, {1024, 768}, {2960, 1440}};
    harnessOptions.frameSize = random.pick(kFrameSizes);
    out << "frame size: " << harnessOptions.frameSize.width << "x" << harnessOptions.frameSize.height << "\n";
    mrtest::Harness harness(harnessOptions);
    StoreReadBack store;  // sees every write of the store from the start
    PlatformFake& fake = PlatformFake::instance();
    fake.reset();
    // The encrypted store builds its cipher key once per process from the device id.
    fake.setText("PXGetDeviceID", kDeviceId);
    KRUserData::GetInstance();
    // The device's language picks the game's texts and pictures.
    const char* language = random.chance(0.3) ? "zh_CN" : "en_US";
    fake.setText("PXGetLanguage", language);
    out << "language: " << language << "\n";

    {
        // Declared before the app and so destroyed after it: requests the app makes while it is
        // torn down still find the hooks in place.
        PlatformMonkey platform(random, mode);
        WaitWatch waits;
        TouchMonkey touches(random);
        KRApplication app;
        // Credits the game granted for what the platform took ("grant <what> <credits> ...").
        long creditsGranted = 0;
        // Reads the number after the first space: "revive 30 x" adds 30, as atol stops at the next
        // non-digit. Values without a space add nothing.
        KRTrace::setSink([&creditsGranted](const std::string& event, const std::string& values) {
            if (event != "grant") return;
            const size_t credits = values.find(' ');
            if (credits != std::string::npos) creditsGranted += std::atol(values.c_str() + credits + 1);
        });
        LifecycleMonkey life(app, random);
        Coverage coverage;

        app.applicationDidFinishLaunching();
        // Seeding after the launch replaces a seed the launch may have set itself.
        srand48(static_cast<long>(options.seed));  // the game's own chances replay too
        // The platform monkey gets no frames during the boot, so requests made here pile up and
        // receive their outcomes in the first frame of the main loop.
        for (int i = 0; i < kBootFrames && !gameScene(); ++i) {
            coverage.note(ScreenSurvey::ofRunningScene());
            harness.step();
        }
        if (!gameScene()) fail("the game scene did not start within " + std::to_string(kBootFrames) + " frames");

        std::vector<eng::Vec2> buttons;
        ScreenCountCheck screenCount;
        for (long frame = 0; frame < options.frames && result.passed(); ++frame) {
            platform.frame(frame);
            // The platform had its frame just before, so answers and notices reach an app that is
            // away too. A background frame skips the rest, including gameStepped(), which keeps
            // the time-out answers timed by stepped frames alone.
            if (life.frame(touches)) {
                ++coverage.backgroundFrames;
                continue;
            }
            if (frame % kSurveyEvery == 0) {
                ScreenSurvey survey = ScreenSurvey::ofRunningScene();
                coverage.note(survey);
                for (const std::string& f : screenCount.look(survey, frame, coverage.steppedFrames)) fail(f);
                // The swap leaves the old list in the survey, so it comes after the survey's other
                // uses. Touches aim at these buttons until the next survey, at least 10 frames on.
                buttons.swap(survey.buttons);
            }
            touches.frame(buttons);
            harness.step();
            platform.gameStepped(1);
            eng::Clock::advance(kFrame);
            ++coverage.steppedFrames;
            if (KRGameScene* scene = gameScene())
                coverage.maxWaitCount = std::max(coverage.maxWaitCount, scene->getWaitCount());
            waits.frame();
            if (frame % kHousekeepingEvery == 0) {
                fake.clearCalls();
                harness.clearLog();
            }
        }

        // Quiet down: no more touches, back in the foreground, every answer given.
        touches.cancelAll();
        life.comeBack();
        // Each round answers what is waiting, steps 30 frames so the game can react, and then
        // looks again, because an answer may set off a new request or leave a task in the queue.
        // It gives false when the rounds run out first.
        auto drain = [&] {
            bool quiet = false;
            for (int round = 0; round < kDrainRounds && !quiet; ++round) {
                platform.answerAllNow();
                harness.step(kDrainFramesPerRound);
                platform.gameStepped(kDrainFramesPerRound);
                quiet = platform.outstanding() == 0 && director().gameThreadQueue().pending() == 0;
            }
            return quiet;
        };
        // What Java took and never answered ends by its time-out; then whatever that set off.
        bool quiet = drain();
        // Requests given the outcome Never are not in outstanding(), so the facade's own count is
        // asked. The extra second carries the game past the time-out, and the limit of rounds ends
        // a chain in which each time-out sets off another unanswered request.
        for (int round = 0; round < kTimeOutRounds && KRIosAndroid::GetInstance()->pendingRequestCount() > 0; ++round) {
            harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
            platform.gameStepped(long((KRIosAndroid::requestTimeout() + 1.0) / kFrame));
            quiet = drain();
        }
        waits.frame();
        coverage.longestWaitFrames = waits.longestUp();
        out << "surveys that saw a screen handing over: " << screenCount.handOvers() << "\n";
        report(out, coverage, touches, platform, life, store);

        if (!quiet) fail("the platform did not quiet down: " + std::to_string(platform.outstanding()) + " requests outstanding");
        // A request ends at the latest with its time-out; the wait layer it raised with it, or
        // with the request after it (a wait covers at most kRequestsUnderOneWait in a row).
        const auto waitBound =
            uint64_t((kRequestsUnderOneWait * KRIosAndroid::requestTimeout() + kWaitSlackSeconds) / kFrame);
        // With a time-out of 30 s, for example, the bound is 2 x 30 + 5 = 65 s, or 3900 frames at
        // 60 a second; a wait of exactly that length still passes.
        if (coverage.longestWaitFrames > waitBound)
            fail("a wait stayed up for " + std::to_string(coverage.longestWaitFrames) + " frames");
        KRGameScene* scene = gameScene();
        if (!scene) fail("the game scene is not running at the end");
        else if (scene->getWaitCount() != 0)
            fail("wait count is " + std::to_string(scene->getWaitCount()) + " at the end, not 0");
        if (const size_t n = director().gameThreadQueue().pending())
            fail(std::to_string(n) + " tasks left in the game-thread queue");
        if (const size_t n = KRIosAndroid::GetInstance()->pendingRequestCount())
            fail(std::to_string(n) + " platform requests still pending at the facade");
        const auto stale = director().eventDispatcher().listenersWithDestroyedOwner();
        if (!stale.empty()) fail(std::to_string(stale.size()) + " event listeners refer to a destroyed node");
        const ScreenSurvey last = ScreenSurvey::ofRunningScene();
        out << "on show at the end: " << last.sceneName;
        for (const std::string& name : last.screenNames) out << " " << name;
        out << "\n";
        out << "nodes in the running scene: " << nodesUnder(director().getRunningScene()) << "\n";
        // Detached nodes are only reported; the listening roots among them fail the run.
        if (const int n = reportDetached(out))
            fail(std::to_string(n) + " screens or dialogs off the scene still hear events");
        out << "listeners registered: " << director().eventDispatcher().listenerCount()
            << ", nodes alive: " << eng::Node::liveCount() << "\n";

        // Taken before the store check, so that the value read after it can be compared with the
        // one in memory until then.
        const int gold = TovaGlobal::getGold();
        for (const std::string& d : store.check()) fail("store does not read back: " + d);
        if (TovaGlobal::getGold() != gold)
            fail("gold reads " + std::to_string(TovaGlobal::getGold()) + " from the file, " + std::to_string(gold) +
                 " in memory");
        out << "gold: " << gold << "\n";
        // The sink refers to creditsGranted, a local of this block, so it must be removed before
        // the block ends.
        KRTrace::setSink(nullptr);
        // The platform answered every credit purchase it took (the drain above): each success
        // must have been granted, late ones too.
        out << "credits: taken " << platform.creditsTaken() << ", granted " << creditsGranted << ", refunded "
            << platform.creditsRefunded() << " (" << platform.purchasesAnswered() << " purchases answered, "
            << platform.purchasesAnsweredLate() << " of them after the time-out, "
            << KRIosAndroid::GetInstance()->pendingPurchaseCount() << " never answered)\n";
        // For example, 80 taken with 30 refunded needs exactly 50 granted, so a grant made twice
        // fails as surely as one left out.
        if (platform.creditsTaken() != creditsGranted + platform.creditsRefunded())
            fail("credits taken " + std::to_string(platform.creditsTaken()) + " are not those granted (" +
                 std::to_string(creditsGranted) + ") and refunded (" + std::to_string(platform.creditsRefunded()) + ")");
    }
    // The block above has closed, so the app and the platform monkey are gone before the facade
    // they use is destroyed.
    KRIosAndroid::destroyInstance();
    ParamHelper::destroyInstance();
    fake.reset();
    for (const std::string& f : result.failures) out << "FAILED: " << f << "\n";
    out << (result.passed() ? "monkey: all end checks passed" : "monkey: end checks failed") << "\n";
    return result;
}

}  // namespace monkey
