#pragma once
// Plays by itself: taps for a small jump onto a stone or a large jump over a gap as soon as
// the character is ready, declines every revive (or, asked to, pays for it with platform credits,
// signing in when the offer asks), and goes from run to run through the screens
// as a player would, by touching their buttons once they stand still: the tap-to-continue
// prompt, the first run's guide, the main menu's start button, and the result screen's
// play-again once it has settled (closing a dialog over it first). Where a screen is missing it
// uses the game scene's start() and restart(). After the runs it was asked for, it asks the
// host to quit.
#include <cstdint>

#include "desktop/host/HostActions.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class KRGameLayer;
class KRGameScene;
class KRResultUI;
class KRRevive;

namespace eng {
class Node;
}  // namespace eng

namespace desktop {

struct GameScreens;

class AutoPlayer {
public:
    // The result screen gets this long to count up and hear from the platform.
    static constexpr int kResultSettleFrames = 90;
    // After pressing a button, the screen gets this long to answer before the next press.
    static constexpr int kPressFrames = 20;

    // Credit button presses one revive offer gets before the player gives up on it (the first
    // ones may only lead to signing in).
    static constexpr int kCreditTries = 8;

    struct Choices {
        bool payRevives = false;  // answer a revive offer with credits instead of declining it
        int fallAt = 0;           // once the score reaches this, jump into the next gap (0: never)
    };

    AutoPlayer(int runs, Choices choices);
    ~AutoPlayer();

    // Looks at the game before frame `frame` is stepped and acts on it.
    void beforeFrame(uint64_t frame, HostActions& host);

    int runsFinished() const { return finished_; }

    // The jump a run needs next: false for a small one (the next slot holds a stone), true for
    // a large one (it is a gap).
    static bool wantsLargeJump(const KRGameLayer& layer);

private:
    void play(KRGameScene& scene, const GameScreens& screens, HostActions& host);
    void waitOnResult(KRGameScene& scene, const GameScreens& screens, HostActions& host);
    void playRun(KRGameScene& scene, const GameScreens& screens, HostActions& host);
    // Presses the credit button (or the sign-in it leads to) until the offer ends; declines it
    // when the credits do not pay or the tries are used up.
    void payForRevive(KRGameScene& scene, const GameScreens& screens, HostActions& host);
    // Touches the button, unless there is none or the last press is still being answered.
    void press(const eng::Node* button, HostActions& host);
    void tap(eng::Vec2 point, HostActions& host);

    int runs_;
    Choices choices_;
    bool fallen_ = false;  // the run being watched has had its planned fall
    int finished_ = 0;
    eng::RefPtr<KRGameLayer> run_;  // the run being watched
    bool counted_ = false;          // its end has been counted
    bool touching_ = false;
    eng::Vec2 touchAt_;
    int pressWait_ = 0;               // frames until the next press
    eng::RefPtr<KRResultUI> result_;  // the result screen being waited on
    int resultFrames_ = 0;
    eng::RefPtr<KRRevive> revive_;  // the revive offer being paid for
    int creditTries_ = 0;
    bool creditsShort_ = false;     // the offer said the credits do not pay
};

}  // namespace desktop
