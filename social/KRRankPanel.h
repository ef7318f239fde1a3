#pragma once
// The ranking of the current week: a list built one row per frame inside a clipped strip that
// scrolls with a glide, the player's own row counting down to the weekly reset, a challenge
// from any other row, and the rewards claimed on opening, announced one notice at a time and
// followed by a short fresh-week scene after a weekly notice. Every request keeps the panel alive
// until its answer; answers that find the panel closed only settle the loading indicator.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/nodes/ClippingRectNode.h"
#include "platform/KRPlatformRecords.h"
#include "social/KRBoardListPanel.h"

class KRRankUser;

class KRRankPanel : public KRBoardListPanel {
public:
    static constexpr const char* kLayoutName = "RankPanel.xml";
    static constexpr const char* kHelpBtn = "helpBtn";
    static constexpr const char* kCloseBtn = "closeBtn";
    static constexpr const char* kChallengeBtn = "challengeBtn";
    static constexpr const char* kFreshWeekText1 = "freshWeekTip1";
    static constexpr const char* kFreshWeekText2 = "freshWeekTip2";
    static constexpr const char* kFreshWeekMovement = "AE_Role_Idle";

    // The list strip: from this far below the window's top, this high.
    static constexpr float kTopMargin = 160.f;
    static constexpr float kListHeight = 390.f;
    // Rows start this far left of the window's centre.
    static constexpr float kRowLeftOfCentre = 300.f;
    // The list may scroll until this much of the strip is left below its last row.
    static constexpr float kScrollFill = 0.8f;
    // The loading indicator shows only for answers slower than this.
    static constexpr float kLoadingDelay = 0.3f;
    static constexpr int kLoadingActionTag = 1212;
    static constexpr float kFreshWeekSeconds = 3.f;
    static constexpr int kFreshWeekActionTag = 1213;
    static constexpr float kFreshWeekTextSize = 30.f;
    static constexpr int kFreshWeekZOrder = 50;
    static constexpr int kDialogZOrder = 9999;

    static KRRankPanel* create();
    KRRankPanel();

    // Layout, clip strip, both requests, the backdrop; the list stays hidden until its turn.
    bool init() override;
    void flush();
    void initClipNode();
    // Asks for the rank list, with the loading indicator after kLoadingDelay.
    void freshData();
    // Claims and asks for the pending rewards.
    void getRankBonus();
    void initInfos(const RankInfo& info);
    // Builds one row per frame.
    void update(float dt) override;

    // Shows the next pending notice, if any.
    void showRankBonus();
    void receiveMsgFromChild(TovaEditorBaseLayer* child, int message) override;
    void showFreshWeekAnimate();
    void removeWeekAnimate();

    // A guest cannot be challenged; a player not signed in is asked to sign in.
    void openChallengeLaunchDlg(const RankUserInfo& target);
    void clickHelpBtn();
    // Rebuilds the list from a new answer and claims the rewards again.
    void reload() override;
    void clickBtnBegan(eng::Node* button) override;
    void clickBtnCancelled(eng::Node* button) override;

    bool isListShown() const { return listContainer && listContainer->isVisible(); }
    const std::vector<RankUserInfo>& getRankList() const { return rankList; }
    const std::vector<KRRankUser*>& getRows() const { return rows; }
    unsigned getBuiltRows() const { return builtRows; }
    int getMyRank() const { return myRank; }
    int getTimeToWeekly() const { return timeToWeekly; }
    const AwardAndRankingList& getAwards() const { return awards; }
    bool isFreshWeekPending() const { return freshWeekPending; }
    eng::Node* getFreshWeekNode() const { return freshWeekNode; }

    // The answers to the rank-list and the award requests.
    void onRankList(bool ok, const RankInfo& info);
    void onAwards(bool ok, const AwardAndRankingList& info);

protected:
    // Tells the opener (message 0) as it closes.
    void willClose() override;

private:
    void buildNextRow();
    // Closed or taken out of the tree: its answers change nothing on screen.
    bool isGone() const { return isClosing() || !getParent(); }
    void addDialog(TovaEditorBaseLayer* dialog);

    std::vector<RankUserInfo> rankList;
    int timeToWeekly = 0;
    unsigned builtRows = 0;
    std::vector<KRRankUser*> rows;  // owned by the container
    int myRank = -1;
    AwardAndRankingList awards;
    bool freshWeekPending = false;
    eng::Node* freshWeekNode = nullptr;  // child while the fresh-week scene plays
};
