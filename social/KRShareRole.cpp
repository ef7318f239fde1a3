#include "social/KRShareRole.h"

KRShareRole* KRShareRole::create(int roleId) {
    auto* layer = new KRShareRole(roleId);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

KRShareRole::KRShareRole(int role) : KRSharePicture(kLayoutName), roleId(role) {}

bool KRShareRole::init() {
    if (!KRSharePicture::init()) return false;
    flush();
    return true;
}

void KRShareRole::flush() { placeRole(roleId); }
