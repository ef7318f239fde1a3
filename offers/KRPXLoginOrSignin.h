#pragma once
// Asks the player to log in to the platform or to register there; the picture says why.
#include <string>

#include "ui/KRBaseDlg.h"

// Why the login is asked for.
enum PXLoginOrSigninType {
    PXLoginToUse = 0,        // to use credits
    PXLoginToChallenge = 1,  // to challenge
    PXLoginToRevive = 2,     // to revive with credits
};

class KRPXLoginOrSignin : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "PXLoginOrSignin.xml";

    static KRPXLoginOrSignin* create(int type);
    KRPXLoginOrSignin();
    using KRBaseDlg::init;
    bool init(int type);

    // Shows the picture of the type in "content".
    void flush();
    void clickBtnBegan(eng::Node* button) override;

    int getType() const { return type_; }

private:
    int type_ = PXLoginToUse;
    std::string loginKey_ = "loginBtn";
    std::string closeKey_ = "closeBtn";
    std::string contentKey_ = "content";
    std::string signinKey_ = "signinBtn";
};
