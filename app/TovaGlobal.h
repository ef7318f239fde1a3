#pragma once
// The player's persistent progress (gold, counters, one-time flags, the gift timer, the task and
// discount offer, the notice switch) in the user-defaults store, the in-memory values of the
// challenge flow, and the framework's custom events. Operations are static on the one
// instance; calls through getInstance() work too. Setters do not flush.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class EventCustom;
}  // namespace eng

class TovaGlobal {
public:
    // Framework events.
    static constexpr const char* s_willEnterForegroundEvent = "s_willEnterForegroundEvent";
    static constexpr const char* s_changeRoleEvent = "s_changeRoleEvent";
    static constexpr const char* s_reviveEnent = "s_reviveEnent";
    static constexpr const char* s_openPXEvent = "s_openPXEvent";
    static constexpr const char* s_openPXShakeEvent = "s_openPXShakeEvent";
    static constexpr const char* s_openPXNearEvent = "s_openPXNearEvent";
    static constexpr const char* s_openRankPanelEvent = "s_openRankPanelEvent";
    static constexpr const char* s_openChallengePanelEvent = "openChallengePanelEvent";
    static constexpr const char* s_challengeEvent = "challengeInvitationEven";
    static constexpr const char* s_showWaitLayerEvent = "showWaitLayerEvent";
    static constexpr const char* s_hideWaitLayerEvent = "hideWaitLayerEvent";
    static constexpr const char* s_showLoadingEvent = "s_showLoadingEvent";
    static constexpr const char* s_hideLoadingEvent = "s_hideLoadingEvent";

    // Seconds to wait for the next gift, by gifts taken (the last applies to every later one).
    static constexpr int kGiftWaits[4] = {0, 300, 1200, 43200};

    // Gift begin mark: the clock value from which the next elapsed span is counted; 0 until set.
    static int s_beginTime;

    static TovaGlobal* getInstance();

    // Gold.
    static int getGold();
    static void addGold(int n);
    // Callers check the balance first; the purse may go below zero.
    static void costGold(int n);

    static int getPlayNum();
    static void addPlayNum();
    static bool isFirtTimePlay();
    static void setIsnotFirstTimePlay();
    static bool firstTimeOpenRankPanel();
    static void setNoFirstTimeOpenRankPanel();
    static bool firstTimeOpenChallengePanel();
    static void setNoFirstTimeOpenChallengePanel();

    // Reward notices; switching also tells the platform.
    static bool hasOpenNotice();
    static void setOpenNotice(bool on);

    static bool havePopEvaluateDlg();
    static void setHavePopEvaluateDlg();
    static std::string getHaveGetWinChallenge();
    static void setHaveGetWinChallenge(const std::string& text);

    // Gift timer, on TovaKit::getTime()'s clock.
    static int getGiftCurIndex();
    static void setGiftCurIndex(int index);
    // Adds the time since the begin mark to the stored count, moves the mark to now, stores and
    // returns the count.
    static int getGiftCurTime();
    static void setGiftCurTime(int seconds);
    // At launch: the mark is the moment the app last left the foreground (or now).
    static void setBeginTime();
    // On leaving and on re-entering the foreground.
    static void setEndTime();
    static int getEndTime();
    // Takes the ready gift and starts waiting for the next one.
    static void getGift();
    // Returns the seconds counted; `ready` when the wait is over, else `remaining` seconds left.
    static int getGiftState(bool& ready, int& remaining);
    static bool getGiftHavePop();
    static void setGiftHavePop(bool popped);

    static bool isRandomRole();
    static void setRandomRole(bool on);

    // Task levels.
    static bool getPaperLevel1();
    static bool getPaperLevel2();
    static bool getPaperLevel3();
    static void setPaperLevel1Finish();
    static void setPaperLevel2Finish();
    static void setPaperLevel3Finish();

    // Discount offer.
    static bool getHaveDiscount();
    static void setHaveDiscount(bool on);
    static bool getDiscountTaskFinish();
    static void setDiscountTaskFinish(bool finished);
    static int getDiscountTaskIndex();
    static void setDiscountTaskIndex(int index);
    static int getDiscountRoleIndex();
    static void setDiscountRoleIndex(int roleId);
    static int getDiscountScore();
    static void setDiscountScore(int score);
    // Stores now; the getter gives the seconds since.
    static void setDiscountTaskBeginOrFinishTime();
    static int getToDiscountTaskBeginOrFinishTime();

    // After a role was obtained: an offer for that role moves to another buyable role, or ends
    // when none is left.
    static void refreshDiscountTask(int roleIndex);
    // The roles still to be bought with gold or credits (the role catalogue's, set as the library
    // loads); none until then.
    static void setBuyableRoles(std::vector<int> (*roles)()) { buyableRoles_ = roles; }
    // After a role was bought. The gift role is drawn afresh from the roles not owned each time
    // it is shown, so the bought role can no longer be offered and the gift timer (its count of
    // gifts taken and the seconds counted) stays as it is.
    static void refreshGift(int roleIndex);

    // Schedules the reward notices for one day and seven days from now.
    static void pushRewardNotification();

    // Events, dispatched at once. The int and long values travel in the user-data pointer
    // itself; listeners read them with eventValue().
    static void dispatchWillEnterForegroundEvent();
    static void dispatchChangeRoleEvent();
    static void dispatchReviveEvent(int value);
    static void dispatchOpenPXEvent(long value);
    static void dispatchOpenPXShakeEvent();
    static void dispatchOpenPXNearEvent();
    static void dispatchOpenRankPanelEvent();
    static void dispatchOpenChallengePanelEvent();
    static void dispatchChallengeEvent();
    static void dispatchAddWaitReturnEvent(const char* tag);
    static void dispatchAddHaveReturnEvent(const char* tag);
    static void dispatchShowLoadingEvent();
    static void dispatchHideLoadingEvent();
    static long eventValue(const eng::EventCustom* event);

    // Challenge flow, in memory only.
    static int getAdRewardGold();
    static void setAdRewardGold(int gold);
    static int getChallengeId();
    static void setChallengeId(int id);
    static bool isInChallenge();
    static void setInChallenge(bool on);
    static bool isAcceptedChallenge();
    static void setAcceptedChallenge(bool accepted);
    static const std::string& getChallengeIcon();
    static void setChallengeIcon(const std::string& url);
    static int getTargetScore();
    static void setTargetScore(int score);

    int adRewardGold = 100;
    int challengeId = 0;
    bool inChallenge = false;
    bool acceptedChallenge = false;
    std::string challengeIcon;
    int targetScore = 0;

private:
    inline static std::vector<int> (*buyableRoles_)() = nullptr;
    TovaGlobal() = default;
};
