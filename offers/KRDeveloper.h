#pragma once
// The credits page; the close button closes it.
#include "ui/KRBaseDlg.h"

class KRDeveloper : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "Developer.xml";

    static KRDeveloper* create();
    KRDeveloper();

    void clickBtnBegan(eng::Node* button) override;
};
