#pragma once
// Settings: the sound switch (kept across restarts), the reward-notice switch, rating the game
// and the credits page.
#include "ui/KRBaseDlg.h"

class KRSetting : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "SettingPanel2.xml";
    static constexpr const char* kOnFrame = "On.png";
    static constexpr const char* kOffFrame = "Off.png";
    static constexpr int kDialogZOrder = 9999;

    static KRSetting* create();
    KRSetting();

    bool init() override;
    // Shows both switches as they are.
    void flush();
    void clickCloseBtn();
    void clickBtnBegan(eng::Node* button) override;

private:
    void clickSoundBtn();
    void clickNoticeBtn();
    void clickEvaluateBtn();
    void clickDeveloperBtn();
};
