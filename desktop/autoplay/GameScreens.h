#pragma once
// The game's screens as a player meets them, found among the game scene's own children at the
// z-orders the scene gives them (a cast for each candidate, never a search of the whole tree),
// and the button a player presses on the screen in front to move on.
#include <string>

#include "engine/base/Geometry.h"

class KRGameLayer;
class KRGameScene;
class KRGameUI;
class KRGuideTips;
class KRMainUI;
class KRNullPXForGameScene;
class KROpenSoundTips;
class KRPXLoginOrSignin;
class KRResultUI;
class KRRevive;
class TovaEditorBaseLayer;

namespace eng {
class Node;
}  // namespace eng

namespace desktop {

struct GameScreens {
    KROpenSoundTips* soundPrompt = nullptr;
    KRMainUI* mainMenu = nullptr;
    KRGameLayer* run = nullptr;
    KRGameUI* hud = nullptr;
    KRRevive* revive = nullptr;  // over the HUD
    KRPXLoginOrSignin* reviveLogin = nullptr;       // the revive offer asks to sign in first
    KRNullPXForGameScene* reviveNoCredit = nullptr;  // the revive offer says the credits do not pay
    KRGuideTips* guide = nullptr;
    KRResultUI* result = nullptr;
    TovaEditorBaseLayer* resultDialog = nullptr;  // a dialog the result screen opened over itself

    // The screens of the running scene; all null when it is not the game scene.
    static GameScreens ofRunningScene();
    static GameScreens of(KRGameScene& scene);
};

// The button a player presses to move on from the screen in front, or null when there is none
// or it is not ready to be pressed: the prompt itself once it takes taps, the guide's "ok", the
// main menu's start button, the result screen's play-again (or the close button of a dialog
// over it). A button still moving in (its screen's entrance) is not ready.
eng::Node* mainButton(const GameScreens& screens);

// What a player paying for the revive with credits presses next, or null when there is nothing
// ready: the login button of the sign-in dialog over the offer, the close button of the notice
// that the credits do not pay, else the offer's credit button.
eng::Node* creditReviveButton(const GameScreens& screens);

// Whether the screens show a script moment (see InputScript.h): "menu" the main menu with its
// start button ready and the run behind it standing, "run" a run in front with its HUD and no guide, "result" the result
// screen with play-again ready and no dialog over it.
bool showsMoment(const GameScreens& screens, const std::string& moment);

// Where a touch presses `node`: its centre, in design points.
eng::Vec2 centreOf(const eng::Node& node);

// Neither `node` nor any node above it, up to the scene, has a running action.
bool isStill(const eng::Node& node);

}  // namespace desktop
