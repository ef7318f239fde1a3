#pragma once
// The tap-to-continue screen shown once at launch, before the first main menu: the current role
// stands idle while the player is invited to turn the sound on. Taps count after its first second,
// and only one per process leads on to the main menu.
#include "ui/TovaEditorBaseLayer.h"

class KRSceneFlow;

class KROpenSoundTips : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "OpenSoundTips.xml";
    static constexpr float kClickDelay = 1.f;
    static constexpr int kRoleZOrder = 9999;
    static constexpr const char* kIdleMovement = "AE_Role_Idle";

    // True until the first tap of the process has been let through.
    static bool firstTap;

    static KROpenSoundTips* create();

    KROpenSoundTips();
    // The role in place of the placeholder, the platform told that the game has loaded, taps
    // counted after kClickDelay.
    bool init() override;

    void setGameScene(KRSceneFlow* scene) { gameScene = scene; }
    KRSceneFlow* getGameScene() const { return gameScene; }
    // What the main menu is to open once it is built.
    void setOpenRank(bool open) { openRank = open; }
    void setOpenChallenge(bool open, int id) {
        openChallenge = open;
        challengeId = id;
    }

    // Closes this screen and has the scene build the main menu.
    void clickInPanel() override;

    bool getCanClick() const { return canClick; }
    eng::Armature* getRoleArmature() const { return roleArmature; }

protected:
    KRSceneFlow* gameScene = nullptr;
    bool canClick = false;
    bool openRank = false;
    bool openChallenge = false;
    int challengeId = -1;

private:
    eng::Armature* roleArmature = nullptr;  // beside the placeholder
};
