#pragma once
// The dialogs the role list opens for a locked card: the buy dialog of a role sold for gold or
// credits, and the prompt of the platform action that grants a role.
#include "roles/KRSelectRolePanel.h"

class KRRoleListDialogs {
public:
    static KRSelectRolePanel::Dialogs make();
};
