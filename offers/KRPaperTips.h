#pragma once
// The offer card under the result of each run: it chooses one invitation from the player's
// progress (a score task that unlocks a discounted role, that role at a quarter of its price for
// three minutes, a video for gold, sharing a good run, logging in, the shake, challenge and
// nearby roles, rating, a recommended game) and carries it out on a tap. With nothing to offer
// it hides itself and the screen shows the tip card instead.
#include <string>

#include <vector>

#include "platform/KRPlatformRecords.h"
#include "roles/RoleInfo.h"
#include "ui/KRScreenListeners.h"
#include "ui/TovaEditorBaseLayer.h"

class KRCardScreen;

class KRPaperTips : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "PaperTips.xml";
    static constexpr const char* kTickKey = "paperTipsTick";
    static constexpr float kTickInterval = 1.f;
    static constexpr int kRoleTag = 1234;
    static constexpr int kDialogZOrder = 9999;
    static constexpr const char* kIdleMovement = "AE_Role_Idle";
    static constexpr const char* kBuyWait = "buy role";
    // A new task waits this long after the process's first check.
    static constexpr int kFirstTaskDelay = 120;
    static constexpr const char* kCards[] = {"discount", "near",  "share", "challenge", "task",
                                             "login",    "shake", "video", "moreGame",  "rate"};

    // Shared by every card of the process.
    static int s_scoreCount;                   // run scores counted towards the current task
    static int s_PXAndGoldDiscountRoleIndex;   // role of the current task or discount
    struct ProcessState {
        int currentTask = -1;        // index of the task of this process; -1 for none
        bool restorePending = true;  // the saved task of an earlier process is still to be read
        bool discountClosed = false; // no more tasks or discounts in this process
        int firstCheckTime = 0;      // TovaKit::getTime() of the first discount check; 0 before
        int lastVideoTime = 0;       // TovaKit::getTime() of the last video card; 0 before
    };
    static ProcessState& processState();
    // As at the start of a process (tests).
    static void resetProcessState();

    static KRPaperTips* create(KRCardScreen* screen);

    // Counts the score of the run just ended towards the task.
    KRPaperTips();

    using TovaEditorBaseLayer::init;
    // Builds the layout, chooses a card and listens for video rewards.
    bool init(KRCardScreen* screen);
    void removeListenEvent();
    // Forgets the screen, which leaves with the card.
    void onExit() override;

    // Chooses a card: shows it, or hides this card and asks the screen for the tip card.
    void flush();
    // The choice itself; true when a card is shown.
    bool flush(int);
    // Re-chooses when the task or the discount card is showing.
    void flushTemp();

    // The task and discount state machine; true when it showed the task or the discount card.
    bool showDiscount();
    void showTask();
    void showPXAndGoldDiscount();
    bool showAD();
    bool showShare();
    bool showRate();
    void showLogin();
    void showShake();
    void showNear();
    void showChallenge();
    void showMoreGame();

    // The countdown of the task and the discount cards.
    void tick(float dt);

    void clickInPanel() override;
    // A button release counts as a tap on the card.
    void clickBtnEnd(eng::Node* button) override;
    void clickGoldRole();
    void clickPXRole();

    // The key of the card shown, or empty.
    std::string shownCard() const;
    float getRemaining() const { return remaining; }
    const RoleInfo& getRoleInfo() const { return roleInfo; }
    int getGameId() const { return gameId; }
    KRCardScreen* getResultUI() const { return resultUI; }

private:
    void hideCards();
    eng::Node* showCard(const char* key);
    bool cardVisible(const char* key) const;
    // Copies the offered role and plays its idle movement where `placeholderKey` stands.
    void placeRole(const char* placeholderKey);
    void writeTime(const char* minutesKey, const char* secondsKey);
    // The offered task is reached: three minutes of discount from now.
    void startDiscount();
    void clearSavedTask();
    // Restores the saved task of an earlier process; true when it showed a card.
    bool restoreSavedTask();
    // Starts a new task for a role that can be bought; false when none is left.
    bool startTask();
    void onRecommendGames(bool ok, const std::vector<RecommendGame>& games);
    // After the discounted role was bought.
    void roleBought(bool withGold);
    void onVideoMessage(const std::string& message);

    KRCardScreen* resultUI = nullptr;  // the screen the card lies on
    float remaining = 0.f;           // seconds left on the task or discount shown
    RoleInfo roleInfo;               // the role of the task or discount shown
    int gameId = 0;                  // the recommended game
    KRScreenListeners listeners{this};
};
