#pragma once
// The notice, during a run, that the platform credits do not pay for a revive.
#include <string>

#include "ui/KRBaseDlg.h"

class KRNullPXForGameScene : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "NullPXForGameScene.xml";

    static KRNullPXForGameScene* create();
    KRNullPXForGameScene();
    // The ok button and its text pulse.
    bool init() override;
    void clickBtnBegan(eng::Node* button) override;

private:
    std::string okKey_ = "OKBtn";
    std::string closeKey_ = "closeBtn";
    std::string okContentKey_ = "okContent";
};
