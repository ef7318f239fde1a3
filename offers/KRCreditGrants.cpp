/*
 * Records what paid credits bought, either as a counter in the user defaults or as an owned role.
 * Revives are added by one call and taken off later by another, both reading the count through the
 * same function.
 */
#include "offers/KRCreditGrants.h"

#include "app/KRSaturating.h"
#include "app/KRTrace.h"
#include "app/TovaGlobal.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefaults.h"
#include "roles/TovaRole.h"

namespace KRCreditGrants {

namespace {
eng::UserDefaults& store() { return eng::UserDefaults::instance(); }
}  // namespace

void grantRevive(int credits) {
    store().setIntegerForKey(kPaidReviveKey, saturatingAdd(paidRevives(), 1));
    eng::log("a revive paid with %d credits is kept (%d in all)", credits, paidRevives());
    KRTrace::emit("grant", "revive", credits);
}

int paidRevives() {
    const int held = store().getIntegerForKey(kPaidReviveKey, 0);
    // A negative stored value counts as none, so the next grant brings it to 1.
    return held > 0 ? held : 0;
}

// The caller may revive only on true; a count of 2 becomes 1, and 0 is left untouched.
bool spendPaidRevive() {
    const int held = paidRevives();
    if (held <= 0) return false;
    store().setIntegerForKey(kPaidReviveKey, held - 1);
    return true;
}

void grantRole(int roleId, int credits) {
    TovaRole::getRole(roleId);
    TovaGlobal::refreshGift(roleId);
    TovaGlobal::refreshDiscountTask(roleId);
    KRTrace::emit("grant", "role", credits, roleId);
}

}  // namespace KRCreditGrants
