#pragma once
// Asks the player to log in or register on the platform (the result screen's login card).
#include "ui/KRBaseDlg.h"

class KRPXLoginOrSignin2 : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "PXLoginOrSignin2.xml";

    static KRPXLoginOrSignin2* create();
    KRPXLoginOrSignin2();

    void close() override;
    void clickBtnBegan(eng::Node* button) override;
    void clickBtnEnd(eng::Node* button) override;

    bool isClosing() const { return closing; }

private:
    bool closing = false;
};
