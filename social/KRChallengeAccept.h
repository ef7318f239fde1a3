#pragma once
// A received open challenge: the opponent's score, stake and manifesto, the time left to accept
// it counting down, and the accept button that takes the challenge (or, short of credits for the
// stake, opens the not-enough-credits dialog instead).
#include "platform/KRPlatformRecords.h"
#include "ui/KRBaseDlg.h"

class KRChallengeAccept : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "ChallengeAccept.xml";
    static constexpr const char* kCloseBtn = "closeBtn";
    static constexpr const char* kScore = "score";
    static constexpr const char* kName = "name";
    static constexpr const char* kManifesto = "manifesto";
    static constexpr const char* kPX = "PX";
    static constexpr const char* kAcceptBtn = "acceptBtn";
    static constexpr const char* kIcon = "icon";
    static constexpr const char* kTime = "time";
    static constexpr const char* kAccept = "accept";
    static constexpr const char* kTimedOutPicture = "ok.png";
    static constexpr const char* kWaitTag = "AcceptChallenge";
    static constexpr float kTimedOutScale = 0.8f;
    static constexpr float kTimedOutRise = 7.f;

    static KRChallengeAccept* create(const ChallengeRecordInfo& record);
    explicit KRChallengeAccept(const ChallengeRecordInfo& record);

    bool init() override;
    void flush();
    void clickCloseBtn();
    void clickAcceptBtn();
    void freshTimeHelper(int seconds);
    void freshTimeUpdate(float dt);
    void clickBtnBegan(eng::Node* button) override;

    const ChallengeRecordInfo& getRecord() const { return record; }
    int getCountdown() const { return countdown; }

protected:
    // Tells the opener (message -1) as it closes.
    void willClose() override;

private:
    void onAccepted(bool ok);
    // What the acceptance's success gives, whenever it comes: the challenge the next run plays.
    static void grantAcceptance(const ChallengeRecordInfo& accepted);

    ChallengeRecordInfo record;
    int countdown = 0;
};
