#pragma once
// Asks the player to log in or register on the platform (the result screen's pop-up).
#include "offers/KRLoginInvitationDlg.h"

class KRPXLoginOrSignin3 : public KRLoginInvitationDlg {
public:
    static constexpr const char* kLayoutName = "PXLoginOrSignin3.xml";

    static KRPXLoginOrSignin3* create();
    KRPXLoginOrSignin3() : KRLoginInvitationDlg(kLayoutName) {}
};
