/*
 * Shows the current role idling and waits for a tap that leads to the main menu. Two gates guard
 * that tap: canClick opens kClickDelay seconds after init, and firstTap closes for good once a tap
 * has passed.
 */
#include "screens/KROpenSoundTips.h"

#include "app/KRSceneFlow.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"

bool KROpenSoundTips::firstTap = true;

KROpenSoundTips* KROpenSoundTips::create() { return eng::makeAutoreleased<KROpenSoundTips>(); }

KROpenSoundTips::KROpenSoundTips() : TovaEditorBaseLayer(kLayoutName, PassThrough) {}

bool KROpenSoundTips::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    eng::Armature* placeholder = getArmatureByKey("role");
    const RoleInfo* role = TovaRole::getCurRole();
    if (placeholder) {
        placeholder->setVisible(false);
        // Without a current role, or with a placeholder outside the tree, the screen still works
        // and simply shows no figure.
        if (role && placeholder->getParent()) {
            roleArmature = eng::Armature::create(role->armature);
            if (roleArmature) {
                roleArmature->setPosition(placeholder->getPosition());
                placeholder->getParent()->addChild(roleArmature, kRoleZOrder);
                roleArmature->getAnimation()->play(kIdleMovement);
            }
        }
    }
    KRIosAndroid::GetInstance()->PXOnGameLoaded();
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kClickDelay), eng::CallFunc::create([this] { canClick = true; })}));
    return true;
}

void KROpenSoundTips::clickInPanel() {
    // A tap during the delay returns before firstTap is cleared, so it does not use up the one tap
    // that counts.
    if (!canClick || !firstTap) return;
    firstTap = false;
    eng::log("clickInPanel");
    close();
    if (gameScene) gameScene->home(openRank, openChallenge, challengeId);
}
