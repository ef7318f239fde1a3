#pragma once
// What the offer cards and the gift panel ask of the screen they lie on, the result screen: the
// actions of its buttons and the refreshes of its gold and role. The result screen implements
// it; the cards and the panel are given it.
class KRCardScreen {
public:
    virtual void refreshAboutRole() = 0;
    virtual void refreshGold() = 0;
    virtual void clickRankBtn() = 0;
    virtual void clickChallengeBtn() = 0;
    virtual void clickShareScore() = 0;
    virtual void showMission() = 0;
    virtual void clickShake() = 0;
    virtual void clickNearbyBtn() = 0;
    virtual void clickPXLoginOrSignin2() = 0;
    virtual void showPXMoreGame() = 0;
    virtual void clickADBtn() = 0;
    virtual void getRoleByTask(int roleId) = 0;
    virtual void showGetGoldTips() = 0;
    virtual void showPaperTips2() = 0;
    virtual void hidePaperTips2() = 0;

protected:
    ~KRCardScreen() = default;
};
