#pragma once
// The timed gift of the result screen: a role is promised; while the gift timer runs the panel
// counts down, when the time is up the player collects the role, and then the panel shows the
// new role and offers to share it. Opened in its finished state it only shows a role just won.
#include <string>

#include "engine/armature/Armature.h"
#include "ui/KRBaseDlg.h"

class KRCardScreen;

// A gift countdown as shown: whole hours, minutes and seconds, each "%02d".
struct GiftClockText {
    std::string hours;
    std::string minutes;
    std::string seconds;
};
GiftClockText giftClockText(float secondsLeft);

class KRGiftPanel : public KRBaseDlg {
public:
    // Makes the share picture of a role (the social floor's, set as the library loads).
    static void setShareRoleMaker(eng::Node* (*maker)(int roleId)) { shareRoleMaker_ = maker; }
    static constexpr const char* kLayoutName = "GiftPanel.xml";
    static constexpr const char* kTickKey = "giftPanelTick";
    static constexpr float kTickInterval = 1.f / 60.f;
    static constexpr const char* kIdleMovement = "AE_Role_Idle";
    // The countdown labels sit elsewhere beside the English captions.
    static constexpr float kEnglishTimeShiftX = 12.f;
    static constexpr float kEnglishTimeShiftY = -26.f;

    static KRGiftPanel* create(int giftRole, bool showFinished);

    KRGiftPanel();

    using KRBaseDlg::init;
    bool init(int giftRole, bool showFinished);

    // Reads the gift timer: the collect state when the gift is ready, otherwise the countdown.
    void flush();
    void showWait();
    void tick(float dt);
    // Offers to collect, unless the collect or the finished state is already shown.
    void showTimeUp();
    void showFinish();
    // Tells the opener (message -1) and closes.
    void clickCloseBtn();

    // A tap outside does nothing.
    void clickOutPanel() override;
    void clickBtnBegan(eng::Node* button) override;

    // Set by the result screen's gift corner.
    void setResultUI(KRCardScreen* screen) { resultUI = screen; }
    KRCardScreen* getResultUI() const { return resultUI; }
    void setSecondsLeft(float seconds) { secondsLeft = seconds; }
    float getSecondsLeft() const { return secondsLeft; }

    int getGiftRole() const { return giftRole; }
    bool isShowFinished() const { return showFinished; }
    eng::Armature* getFinishArmature() const { return finishArmature; }

protected:
    void willClose() override;

    int giftRole = 0;
    bool showFinished = false;
    KRCardScreen* resultUI = nullptr;  // the opener, when it is the result screen
    float secondsLeft = 0.f;

private:
    inline static eng::Node* (*shareRoleMaker_)(int roleId) = nullptr;
    void writeTime();
    void showOnly(const char* layerKey);
    // Grants the gift, starts the next gift cycle and shows the role.
    void collect();
    void share();

    eng::Armature* finishArmature = nullptr;  // beside the placeholder, once shown
};
