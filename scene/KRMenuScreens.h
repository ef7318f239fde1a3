#pragma once
// The game scene's menu screens: the tap-to-continue prompt, the main menu (opening the ranking or
// a challenge when the home transition asks for it) and the result screen, each given the scene.
#include "scene/KRGameScene.h"

KRGameScene::Screens menuScreens();
