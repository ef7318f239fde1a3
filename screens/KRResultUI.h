#pragma once
// The screen at the end of every run: it counts the score up, celebrates a new best, shows the
// current role, gold and credits, and offers play again, home, the role list, the ranking and the
// challenges. On creation it submits the score and follows the answer up with at most one pop-up
// of its own choosing (a ranking notice, a login prompt or the gift panel), a challenge follow-up
// or a platform advertisement; its gift corner counts down to the next free role.
#include "engine/armature/Armature.h"
#include "platform/KRPlatformRecords.h"
#include "ui/KRScreenListeners.h"
#include "offers/KRCardScreen.h"
#include "ui/TovaEditorBaseLayer.h"

class KRSceneFlow;

class KRResultUI : public TovaEditorBaseLayer, public KRCardScreen {
public:
    static constexpr const char* kLayoutName = "ResultUI.xml";
    static constexpr int kDialogZOrder = 9999;
    static constexpr int kCardZOrder = 100;
    static constexpr int kGiftPanelTag = 1212;
    // Screens of these widths get the compact layout; between the two only the main buttons move.
    static constexpr float kNarrowWidth = 900.f;
    static constexpr float kMediumWidth = 1000.f;
    // How far the task card moves down on a screen whose bottom buttons are raised.
    static constexpr float kCardDrop = 150.f;
    // The touch area over the gift box beside the gift button: a tap on the box opens the gift too.
    static constexpr const char* kGiftBoxKey = "giftBox";
    static constexpr float kNarrowScale = 0.86f;
    static constexpr float kSlideDistance = 400.f;
    static constexpr float kSlideSeconds = 0.3f;
    // Restart and home wait for the exit slide before handing over.
    static constexpr float kExitSeconds = 0.4f;
    static constexpr float kGiftSlide = 180.f;
    static constexpr const char* kCommitWait = "commitGameScore";
    static constexpr const char* kIdleMovement = "AE_Role_Idle";
    static constexpr const char* kGiftTickKey = "giftCornerTick";
    static constexpr float kGiftTickInterval = 1.f / 60.f;
    // A platform advertisement needs more than this many seconds since the last one.
    static constexpr int kPlatformAdGap = 239;
    // Every third result screen of a guest may ask to log in.
    static constexpr int kPromptEvery = 3;

    // What the follow-ups of all result screens share for the life of the process.
    struct ProcessState {
        int lastPlatformAdTime = 0;       // on TovaKit::getTime()'s clock; 0 until the first screen
        bool nextAdIsPlatformSlot = true;  // "platform1" next, else "game1"
        int resultCount = 0;               // result screens that reached the login-prompt count
        bool promptVariant2 = false;       // the next login prompt is KRPXLoginOrSignin2
    };
    static ProcessState& processState();

    static KRResultUI* create();

    KRResultUI();
    ~KRResultUI() override;
    // A screen taken away while it counts stops the count's looping sound with the count.
    void cleanup() override;

    // Score count, figures, score submission, listeners, gift corner, task card, layout for the
    // screen's width, the panels' entrance.
    bool init() override;

    void setGameScene(KRSceneFlow* scene) { gameScene = scene; }
    KRSceneFlow* getGameScene() const { return gameScene; }

    // ---- The screen ----
    // The score count and the record effects; the challenge marker hidden.
    void flushOnce();
    void in();
    // Music off, the sound of the slide, everything slides off.
    void out();
    void refresh();
    void refreshAboutRank();
    void refreshAboutChallenge();
    // Logged in: the login role is granted. The current role stands where the layout's hero is.
    void refreshAboutRole() override;
    void refreshPX(int value);
    void refreshGold() override;
    void refreshPXAndGold();
    void adaptToScreenWidth();

    // Random-role mode picks another owned role unless one was just chosen; then the exit, and
    // the scene plays again. Only the first of restart, home and a push acts.
    void clickRestartBtn();
    void clickHomeBtn();
    void clickRoleBtn();
    void clickRankBtn() override;
    void clickChallengeBtn() override;
    void clickShowPXBtn();
    void clickShowGoldBtn();
    void clickPXBtn();
    // Asked by the task card.
    void clickShareScore() override;
    void showMission() override;
    void clickShake() override;
    void clickNearbyBtn() override;
    void clickPXLoginOrSignin2() override;
    void showPXMoreGame() override;
    void clickADBtn() override;
    void getRoleByTask(int roleId) override;
    void showGetGoldTips() override;
    void showPaperTips2() override;
    void hidePaperTips2() override;

    void receiveMsgFromChild(TovaEditorBaseLayer* child, int message) override;
    void clickBtnBegan(eng::Node* button) override;

    void addListenEvent();
    void removeListenEvent();

    // ---- Follow-ups ----
    // Stores the best score and submits the run's score (wait tag "commitGameScore").
    void commitGameScore();
    // A login prompt on every third screen of a guest, unless an advertisement was asked for.
    void showPopupWindow();
    // Non-zero when a platform advertisement was asked for.
    int showAD();

    // ---- Gift corner ----
    void initGiftLayer();
    void showGiftWait();
    void showGiftTimeUp();
    void tick(float dt);
    // After a return to the foreground: the timer read again, an open gift panel told.
    void refreshGiftTime();
    void showGiftPanel();

    bool isPopupShown() const { return popupShown; }
    float getGiftTime() const { return giftTime; }
    int getGiftRoleId() const { return giftRoleId; }
    eng::Armature* getRoleArmature() const { return roleArmature; }
    bool isListening() const { return !listeners.empty(); }
    bool isLeaving() const { return leaving; }
    bool isMusicPending() const { return musicPending; }
    // The looping sound of the score count while it runs, else -1.
    int getScoreSoundId() const { return scoreSoundId; }

protected:
    KRSceneFlow* gameScene = nullptr;
    TovaEditorBaseLayer* paperTips = nullptr;   // task card, beside "paper"
    TovaEditorBaseLayer* paperTips2 = nullptr;  // tip card, beside "paper", once asked for
    eng::Armature* roleArmature = nullptr;      // beside "hero"
    bool musicPending = true;
    bool popupShown = false;
    float giftTime = 0.f;
    int giftRoleId = 0;

private:
    void startScoreCount(int score, float duration);
    void stopScoreSound();
    void showRecordEffects(int score, int best, float delay);
    void hideUnusedNodes();
    void placeTaskCard();
    void dropIn();
    // The exit slide, then, after kExitSeconds, listeners off, `handOver` and close.
    void leave(void (KRResultUI::*handOver)());
    void restartRun();
    void goHome();
    void onPushReceive(const eng::EventCustom* event);
    void onLoginStateChanged();

    void onScoreSubmitted(bool ok, const SubmitScoreInfo& info, int kind);
    // Asks for a challenge record after a challenge run and opens the dialog `open` on success;
    // then the challenge is forgotten, an advertisement tried and the submission's wait ended.
    void followChallenge(int challengeId, void (*open)(TovaEditorBaseLayer*, const ChallengeRecordInfo&));

    void writeGiftTime();

    KRScreenListeners listeners{this};
    int scoreSoundId = -1;
    bool leaving = false;
};
