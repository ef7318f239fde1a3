#pragma once
// The strip of up to five recommended opponents under the challenge list: a tap on an avatar
// invites that player, "moreBtn" opens the platform's nearby-players view.
#include <vector>

#include "platform/KRPlatformRecords.h"
#include "ui/TovaEditorBaseLayer.h"

class KRChallengePanel;

class KRChallengeThem : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "ChallengeThem.xml";
    static constexpr const char* kMoreBtn = "moreBtn";
    static constexpr int kIconCount = 5;

    static KRChallengeThem* create(const std::vector<RecommendedTargetInfo>& targets);
    explicit KRChallengeThem(const std::vector<RecommendedTargetInfo>& targets);

    bool init() override;
    void flush();
    void setOwner(KRChallengePanel* panel) { owner = panel; }

    const std::vector<RecommendedTargetInfo>& getTargets() const { return targets; }
    static std::string iconKey(int index);

private:
    // Invites the shown opponent at `index` through the owner.
    void challengeTarget(int index);

    std::vector<RecommendedTargetInfo> targets;
    KRChallengePanel* owner = nullptr;  // the panel is this strip's parent
};
