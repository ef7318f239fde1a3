#pragma once
// A dialog that asks the player to log in or register on the platform: its login and register
// buttons close it and open the platform's page, its close button just closes it.
#include "ui/KRBaseDlg.h"

class KRLoginInvitationDlg : public KRBaseDlg {
public:
    void close() override;
    void clickBtnBegan(eng::Node* button) override;
    void clickBtnEnd(eng::Node* button) override;

    bool isClosing() const { return closing; }

protected:
    explicit KRLoginInvitationDlg(const char* layoutName) : KRBaseDlg(layoutName) {}

private:
    bool closing = false;
};
