#pragma once
// What the player gets for credits the platform has taken, whenever its success comes: a revive
// kept in the store until a revive offer spends it, or a role owned. These touch only the
// player's progress, so they run safely after the screen that asked has given up or closed. Each
// grant is traced as "grant <revive|role> <credits> [<role id>]".
namespace KRCreditGrants {

constexpr const char* kPaidReviveKey = "s_paidRevive";

// One more revive paid for and not yet used.
void grantRevive(int credits);
// Revives paid for and not yet used.
int paidRevives();
// Spends one of them; false when there is none.
bool spendPaidRevive();

// The role is owned; the gift and discount offers move on from it.
void grantRole(int roleId, int credits);

}  // namespace KRCreditGrants
