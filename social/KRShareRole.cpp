/*
 * Keeps a role id and, once the base has built the layout, has placeRole() put that role's
 * animation into the picture.
 */
#include "social/KRShareRole.h"

KRShareRole* KRShareRole::create(int roleId) {
    return eng::initAutoreleased(new KRShareRole(roleId));
}

KRShareRole::KRShareRole(int role) : KRSharePicture(kLayoutName), roleId(role) {}

bool KRShareRole::init() {
    if (!KRSharePicture::init()) return false;
    flush();
    return true;
}

void KRShareRole::flush() { placeRole(roleId); }
