#pragma once
// Base of the share pictures: a layout-built layer drawn only into an image file, never shown.
// It keeps its layout's size and full scale (no entrance, no mask, no sound), and can stand a
// role's idle animation in place of its "role" placeholder.
#include <string>

#include "ui/KRBaseDlg.h"

class KRSharePicture : public KRBaseDlg {
public:
    static constexpr const char* kRole = "role";
    static constexpr const char* kRoleMovement = "AE_Role_Idle";

    explicit KRSharePicture(const std::string& layoutName);

    bool init() override;

    // The role's animation, looping its idle movement at the placeholder's place and scale; the
    // placeholder is hidden. Nothing changes for an id without a role record.
    void placeRole(int roleId);
};
