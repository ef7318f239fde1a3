#pragma once
// Explains gold; the close button closes it.
#include "ui/KRBaseDlg.h"

class KRGoldDesc : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "GoldDesc.xml";

    static KRGoldDesc* create();
    KRGoldDesc();

    void clickBtnBegan(eng::Node* button) override;
};
