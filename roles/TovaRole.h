#pragma once
// The catalogue of the 100 roles in display order, which of them the player owns and has
// played, and which is current; kept in the user-defaults store under "s_roleKey",
// "s_usedRoleKey", "s_curIndexKey" and "s_isNewSelect". Operations are static on the one
// instance; calls through getInstance() work too.
#include <vector>

#include "roles/RoleInfo.h"

class TovaRole {
public:
    static constexpr const char* kRoleKey = "s_roleKey";
    static constexpr const char* kUsedRoleKey = "s_usedRoleKey";
    static constexpr const char* kCurIndexKey = "s_curIndexKey";
    static constexpr const char* kIsNewSelectKey = "s_isNewSelect";
    static constexpr int kRoleCount = 100;
    // The role made current when the stored current id names no role.
    static constexpr int kFallbackRoleId = 1;

    // Builds the catalogue and applies the stored state on first use.
    static TovaRole* getInstance();

    // Rebuilds the catalogue as constructed (nothing owned but the free roles).
    static void init();
    // Applies the stored ownership, play record and current role.
    static void init_delay();

    static std::vector<RoleInfo>& getRoles();
    // Never null once the state is applied.
    static RoleInfo* getCurRole();
    static int getCurIndex();
    static RoleInfo* getRoleInfo(int id);
    static void saveCurIndex(int id);

    // Grants the role, makes it current and records it. Unknown ids are ignored.
    static void getRole(int id);
    static void haveLogin();
    static void haveShake();
    static void haveChallenge();
    static bool haveGetShakeRole();
    static bool haveGetChallengeRole();

    // The price of the first role in catalogue order not owned of that kind, or -1.
    static int getMinPXPrice();
    static int getMinGoldPrice();
    // Ids of roles not owned that gold or credits can buy, in catalogue order.
    static std::vector<int> haveGoldPXCanBuyRole();
    // Ids of owned roles other than the stored current id, in catalogue order.
    static std::vector<int> getCanUseRoleExceptCurRole();
    static int getHaveGetRoleNum();

    // Records that a run was finished with the role; negative ids are ignored.
    static void haveUseRole(int id);

    static bool isNewSelect();
    static void setIsNewSelect(bool flag);

    // The current role's voices, in the device's language, played once.
    static void playOneSound();
    static void playTwoSound();
    // The death voice's effect id (-1 when nothing plays), so that it can be stopped.
    static int playDieSound();
    static void playEatSound();

    std::vector<RoleInfo> roles;
    RoleInfo* curRole = nullptr;

private:
    TovaRole() = default;
    void buildCatalogue();
    void applyStoredState();
    static int playVoice(const std::string RoleInfo::*cn, const std::string RoleInfo::*en);
};
