#pragma once
// One character of the catalogue and how it is unlocked.
#include <cstdint>
#include <string>

enum class RoleTarget : int {
    Included = 0,    // owned from the start
    PXCredits = 1,   // bought with platform credits
    Gold = 2,        // bought with gold earned in play
    Login = 3,       // granted when the player logs in to the platform
    Shake = 4,       // granted for the platform's shake search
    Challenge = 5,   // granted for a platform score challenge
    Free = 6,        // owned from the first start
};

struct RoleInfo {
    int32_t id = 0;
    std::string name;      // "role" + id
    std::string armature;  // "AE_Role" + id
    bool owned = false;
    RoleTarget target = RoleTarget::Included;
    int32_t price = 0;     // in the unlock currency; 0 for the other kinds
    // Voice file names inside "SoundFiles/": small jump, large jump, death, gold pickup, unlock.
    std::string oneSoundCn, oneSoundEn;
    std::string twoSoundCn, twoSoundEn;
    std::string deadSoundCn, deadSoundEn;
    std::string eatSoundCn, eatSoundEn;
    std::string openSoundCn, openSoundEn;
    bool used = false;     // at least one run finished with this role
};
