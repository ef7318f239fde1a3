#pragma once
// Headless test harness: boots the director at a chosen frame size with a fresh writable
// folder, the asset search paths (authored, then generated), the recording audio backend, a
// fixed clock and log capture; steps frames, injects touches and finds nodes.
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "testing/TempDir.h"

namespace mrtest {

class Harness {
public:
    static constexpr float kFrame = 1.f / 60.f;
    // 2026-03-14 12:00:00 UTC: a fixed, mid-month default time.
    static constexpr eng::Clock::Seconds kDefaultTime = 1773489600;

    struct Options {
        eng::Size frameSize{1136, 640};
        bool runScene = true;        // run an empty scene so nodes added to scene() are live
        bool fixedClock = true;      // start the clock at kDefaultTime
        bool echoLog = false;        // also print captured lines to stderr
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Frames.
    void step(int frames = 1, float dt = kFrame);
    // Steps whole frames until `seconds` have passed (rounded to the nearest frame).
    void stepSeconds(double seconds);
    // Steps until `pred` holds or `maxFrames` pass; true when it held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 6000);

    // The running scene (null with runScene = false).
    eng::Scene* scene() const;

    // Touches in design points; tap = began now, ended after one frame.
    void touchDown(eng::Vec2 p, int id = 0);
    void touchMove(eng::Vec2 p, int id = 0);
    void touchUp(eng::Vec2 p, int id = 0);
    void tap(eng::Vec2 p, int id = 0);

    // Log lines captured since the harness started (or since clearLog).
    std::vector<std::string> logLines() const;
    bool logged(const std::string& line) const;
    int countLogged(const std::string& line) const;
    bool loggedContaining(const std::string& part) const;
    void clearLog();

    eng::RecordingAudioBackend& audio() { return *audio_; }
    const std::string& writablePath() const { return writable_; }
    void setTime(eng::Clock::Seconds t);
    void advanceTime(double seconds);

    // Depth-first search under `root` (the scene by default).
    template <class T>
    T* find(eng::Node* root = nullptr) const {
        eng::Node* start = root ? root : reinterpret_cast<eng::Node*>(scene());
        return static_cast<T*>(eng::findDescendant(start, [](eng::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
    }
    eng::Node* findByName(const std::string& name, eng::Node* root = nullptr) const;

private:
    void boot(const Options& options);
    Options options_;
    std::string writable_;
    eng::RecordingAudioBackend* audio_ = nullptr;  // owned by the audio engine
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace mrtest
