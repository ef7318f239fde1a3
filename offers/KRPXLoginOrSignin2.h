#pragma once
// Asks the player to log in or register on the platform (the result screen's login card).
#include "offers/KRLoginInvitationDlg.h"

class KRPXLoginOrSignin2 : public KRLoginInvitationDlg {
public:
    static constexpr const char* kLayoutName = "PXLoginOrSignin2.xml";

    static KRPXLoginOrSignin2* create();
    KRPXLoginOrSignin2() : KRLoginInvitationDlg(kLayoutName) {}
};
