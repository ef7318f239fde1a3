#pragma once
// A dialog that asks the player to log in or register on the platform: its login and register
// buttons close it and open the platform's page, its close button just closes it.
#include "ui/KRBaseDlg.h"

class KRLoginInvitationDlg : public KRBaseDlg {
public:
    void clickBtnBegan(eng::Node* button) override;

protected:
    explicit KRLoginInvitationDlg(const char* layoutName);
};
