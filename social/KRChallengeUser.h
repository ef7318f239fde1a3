#pragma once
// One row of the challenge list: the opponent's name and icon and the challenge's state. An open
// challenge counts its time down and reloads the panel when it runs out; "viewBtn" and
// "acceptBtn" open the record's dialog.
#include <string>

#include "platform/KRPlatformRecords.h"
#include "ui/TovaEditorBaseLayer.h"

class KRChallengePanel;

class KRChallengeUser : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "ChallengeUser.xml";
    static constexpr const char* kName = "name";
    static constexpr const char* kTime = "time";
    static constexpr const char* kTimeOut = "timeOut";
    static constexpr const char* kSuccess = "success";
    static constexpr const char* kFailure = "failure";
    static constexpr const char* kAcceptBtn = "acceptBtn";
    static constexpr const char* kViewBtn = "viewBtn";
    static constexpr const char* kIcon = "icon";
    static constexpr const char* kWaiting = "waiting";
    static constexpr const char* kAccept = "accept";
    static constexpr const char* kView = "view";
    static constexpr const char* kNew = "new";
    static constexpr const char* kTextBg = "textBg";
    static constexpr const char* kWinText = "challengeWin";
    static constexpr const char* kLoseText = "challengeLose";
    static constexpr const char* kWinBg = "PX/Challenge_AcceptBace_5.png";
    static constexpr const char* kLoseBg = "PX/Challenge_AcceptBace_4.png";

    static KRChallengeUser* create(const ChallengeRecordInfo& record);
    explicit KRChallengeUser(const ChallengeRecordInfo& record);

    bool init() override;
    void flush();
    void setChallengePanel(KRChallengePanel* panel) { challengePanel = panel; }

    void freshTimeHelper(int seconds);
    // One second gone; at zero the row shows the time-out and the panel reloads.
    void freshTimeUpdate(float dt);

    void clickBtnBegan(eng::Node* button) override;

    const ChallengeRecordInfo& getRecord() const { return record; }
    int getCountdown() const { return countdown; }
    bool isPressed() const { return pressed; }

private:
    void startCountdown();

    ChallengeRecordInfo record;
    KRChallengePanel* challengePanel = nullptr;  // the panel owns the list that holds this row
    bool pressed = false;
    int countdown = 0;
};
