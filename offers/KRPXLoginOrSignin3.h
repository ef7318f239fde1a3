#pragma once
// Asks the player to log in or register on the platform (the result screen's pop-up).
#include "ui/KRBaseDlg.h"

class KRPXLoginOrSignin3 : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "PXLoginOrSignin3.xml";

    static KRPXLoginOrSignin3* create();
    KRPXLoginOrSignin3();

    void close() override;
    void clickBtnBegan(eng::Node* button) override;
    void clickBtnEnd(eng::Node* button) override;

    bool isClosing() const { return closing; }

private:
    bool closing = false;
};
