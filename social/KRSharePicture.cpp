#include "social/KRSharePicture.h"

#include "engine/armature/Armature.h"
#include "roles/TovaRole.h"

KRSharePicture::KRSharePicture(const std::string& layoutName) : KRBaseDlg(layoutName) {}

// Built as a layout layer only: a picture that is never shown has no sound, mask or entrance.
bool KRSharePicture::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    // The picture is the layout's rectangle, whatever the screen.
    setContentSize(eng::Size(desc.width, desc.height));
    return true;
}

void KRSharePicture::placeRole(int roleId) {
    RoleInfo* role = TovaRole::getRoleInfo(roleId);
    if (!role) return;
    eng::Armature* placeholder = getArmatureByKey(kRole);
    if (!placeholder || !placeholder->getParent()) return;
    eng::Armature* armature = eng::Armature::create(role->armature);
    if (!armature) return;
    armature->setPosition(placeholder->getPosition());
    armature->setScaleX(placeholder->getScaleX());
    armature->setScaleY(placeholder->getScaleY());
    armature->getAnimation()->play(kRoleMovement, -1, 1);
    placeholder->setVisible(false);
    placeholder->getParent()->addChild(armature, placeholder->getLocalZOrder());
}
