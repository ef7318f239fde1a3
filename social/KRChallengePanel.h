#pragma once
// The player's challenges, sent and received: a list built one row per frame inside a clipped
// strip that scrolls with a glide, the matching dialog for a tapped record, up to five
// recommended opponents, the rules (at once on the very first opening) and a link to the rank
// panel. Every request keeps the panel alive until its answer.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/nodes/ClippingRectNode.h"
#include "platform/KRPlatformRecords.h"
#include "social/KRBoardListPanel.h"

class KRChallengeUser;
class KRChallengeThem;

class KRChallengePanel : public KRBoardListPanel {
public:
    static constexpr const char* kLayoutName = "ChallengePanel.xml";
    static constexpr const char* kHelpBtn = "helpBtn";
    static constexpr const char* kCloseBtn = "closeBtn";
    static constexpr const char* kRankBtn = "rankBtn";

    static constexpr float kTopMargin = 160.f;
    static constexpr float kListHeight = 300.f;
    static constexpr float kRowLeftOfCentre = 300.f;
    static constexpr float kScrollFill = 0.8f;
    static constexpr float kLoadingDelay = 0.5f;
    static constexpr int kLoadingActionTag = 1212;
    // The recommendation strip sits this far left of and below the window's centre.
    static constexpr float kStripLeftOfCentre = 310.f;
    static constexpr float kStripBelowCentre = 240.f;
    static constexpr int kStripZOrder = 999;
    static constexpr int kDialogZOrder = 9999;

    static KRChallengePanel* create();
    KRChallengePanel();

    bool init() override;
    void flush();
    void initClipNode();
    void freshData();
    void getRecommendedTargets();
    void initInfos(const std::vector<ChallengeRecordInfo>& records);
    void update(float dt) override;

    void clickInfo(const ChallengeRecordInfo& record);
    void openChallengeLaunchDlg(const RankUserInfo& target);
    void clickHelpBtn();
    void clickRankBtnt();
    void reload() override;
    void clickBtnBegan(eng::Node* button) override;
    void clickBtnCancelled(eng::Node* button) override;

    const std::vector<ChallengeRecordInfo>& getRecords() const { return records; }
    const std::vector<KRChallengeUser*>& getRows() const { return rows; }
    unsigned getBuiltRows() const { return builtRows; }
    KRChallengeThem* getStrip() const { return strip; }

protected:
    // Tells the opener (message 0) as it closes.
    void willClose() override;

private:
    void onRecords(bool ok, const std::vector<ChallengeRecordInfo>& list);
    void onTargets(bool ok, const std::vector<RecommendedTargetInfo>& targets);
    void buildNextRow();
    bool isGone() const { return isClosing() || !getParent(); }
    void addDialog(TovaEditorBaseLayer* dialog);

    std::vector<ChallengeRecordInfo> records;
    unsigned builtRows = 0;
    std::vector<KRChallengeUser*> rows;  // owned by the container
    KRChallengeThem* strip = nullptr;    // child
};
