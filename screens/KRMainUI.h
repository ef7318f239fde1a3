#pragma once
// The home screen between runs: the start button, the role button with its pulsing bubble, gold,
// credits and the best score, and the entries to the ranking, the challenges, the platform's user
// centre and the settings. Its four button groups slide in from the screen edges; its figures
// follow the platform's notices; it hands over to the scene to start a run.
#include "ui/KRScreenListeners.h"
#include "ui/TovaEditorBaseLayer.h"

class KRSceneFlow;

class KRMainUI : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "MainUI.xml";
    static constexpr int kDialogZOrder = 9999;
    // Screens narrower than this get the compact layout.
    static constexpr float kNarrowWidth = 900.f;
    static constexpr float kNarrowScale = 0.86f;
    // The button groups slide this far, in kSlideSeconds.
    static constexpr float kSlideDistance = 400.f;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr const char* kChallengeRecordWait = "GetChallengeRecord";

    static KRMainUI* create();

    KRMainUI();
    // Stops the music, unless a new menu has taken over.
    ~KRMainUI() override;

    // Music, listeners, entrance, figures, the compact layout on narrow screens, the bubble's pulse.
    bool init() override;

    void setGameScene(KRSceneFlow* scene) { gameScene = scene; }
    KRSceneFlow* getGameScene() const { return gameScene; }

    // The entrance with its sound, the challenge marker hidden, the best score.
    void flushOnce();
    // The button groups slide out, with the sound.
    void out();
    void refresh();
    void refreshAboutRank();
    // The challenge marker from a fresh user brief when logged in; hidden otherwise.
    void refreshAboutChallenge();
    void checkHaveChallengeEvent() { refreshAboutChallenge(); }
    // Logged in: the login role is granted and the role change announced.
    void refreshAboutRole();
    // Shows `value` credits (asking the platform when it is 0), at most 9999.
    void refreshPX(int value);
    void refreshGold();
    void refreshPXAndGold();

    void clickRoleBtn();
    // Hides the role bubble for the rest of this menu's life.
    void hideQiPao();
    void clickRankBtn();
    void clickChallengeBtn();
    void clickSettingBtn();
    void clickShowPXBtn();
    void clickShowGoldBtn();
    void clickPXBtn();
    void clickPXNearBtn();
    void clickPXShakeBtn();
    // Listeners off, the groups slide out, and the scene starts the run 0.3 s later. Only the
    // first call acts.
    void clickStartBtn();
    // Asks for a challenge record (wait tag "GetChallengeRecord") and opens its dialog.
    void openChanllengID(int challengeId);

    void receiveMsgFromChild(TovaEditorBaseLayer* child, int message) override;
    void clickBtnBegan(eng::Node* button) override;
    void clickBtnCancelled(eng::Node* button) override;

    void addListenEvent();
    void removeListenEvent();
    // The compact layout of screens narrower than kNarrowWidth.
    void adaptNarrowScreen();

    bool isListening() const { return !listeners.empty(); }
    bool isLeaving() const { return leaving; }

protected:
    KRSceneFlow* gameScene = nullptr;

private:
    void onPushReceive(const eng::EventCustom* event);
    void onLoginStateChanged();
    // A push asks for the menu again: this one goes and the scene builds a new one.
    void goHome(bool openRank, bool openChallenge, int challengeId);
    void slideGroup(const char* key, eng::Vec2 from, eng::Action* (*move)(eng::Node*));

    KRScreenListeners listeners{this};
    bool leaving = false;
    bool replaced = false;  // a push notice had the scene build a new menu
};
