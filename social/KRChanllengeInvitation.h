#pragma once
// The challenge invitation: the opponent, a manifesto typed into a text box, the choice between
// no stake and the stake of "s_invitationPX" credits, and the challenge button that sends the
// invitation (or, short of credits, opens the not-enough-credits dialog instead).
#include <string>

#include "engine/nodes/EditBox.h"
#include "platform/KRPlatformRecords.h"
#include "ui/KRBaseDlg.h"

class KRChanllengeInvitation : public KRBaseDlg, public eng::EditBoxDelegate {
public:
    static constexpr const char* kLayoutName = "ChallengeInvitation.xml";
    static constexpr const char* kCloseBtn = "closeBtn";
    static constexpr const char* kName = "name";
    static constexpr const char* kManifesto = "manifesto";
    static constexpr const char* kManifestoBg = "manifestoBg";
    static constexpr const char* kNullPXSelect = "nullPXSelect";
    static constexpr const char* kPXSelect = "PXSelect";
    static constexpr const char* kNullPXBtn = "nullPXBtn";
    static constexpr const char* kPXBtn = "PXBtn";
    static constexpr const char* kChallengeBtn = "challengeBtn";
    static constexpr const char* kIcon = "icon";
    static constexpr const char* kPXNum = "pxNum";
    static constexpr const char* kStakeParam = "s_invitationPX";
    static constexpr const char* kWaitTag = "InviteChallenge";
    static constexpr int kNameWidth = 250;
    static constexpr float kBoxWidth = 338.f;
    static constexpr float kBoxHeight = 40.f;
    static constexpr float kBoxFontSize = 24.f;
    // A returned manifesto is cut to this width at this font size.
    static constexpr int kManifestoFontSize = 22;
    static constexpr int kManifestoWidth = 275;

    static KRChanllengeInvitation* create(const RankUserInfo& target);
    explicit KRChanllengeInvitation(const RankUserInfo& target);

    bool init() override;
    void flush();
    void initInput();
    void clickCloseBtn();
    void clickPXBtn();
    void clickNullPXBtn();
    void clickChallengeBtn();

    void editBoxEditingDidBegin(eng::EditBox* box) override;
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;
    void editBoxEditingDidEnd(eng::EditBox* box) override;
    void editBoxReturn(eng::EditBox* box) override;

    // The stake the current choice stands for.
    int chosenStake() const;
    static int offeredStake();
    const RankUserInfo& getTarget() const { return target; }
    eng::EditBox* getInputBox() const { return inputBox.get(); }

private:
    void onInvited(bool ok, const InviteChallengeInfo& info);
    // What the stake's success gives, whenever it comes: the challenge roles and the challenge
    // the next run plays.
    static void grantChallenge(const InviteChallengeInfo& info);

    RankUserInfo target;
    eng::RefPtr<eng::EditBox> inputBox;
};
