#pragma once
// A finished challenge (won, lost or timed out): both players and scores, the stake and what
// became of it, a challenge-again button and, after a win, a share button. A won stake plays the
// coin sound the first time its result is opened.
#include "platform/KRPlatformRecords.h"
#include "ui/KRBaseDlg.h"

class KRChallengeResult : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "ChallengeResult.xml";
    static constexpr const char* kCloseBtn = "closeBtn";
    static constexpr const char* kChallengeBtn = "challengeBtn";
    static constexpr const char* kChallenge = "challenge";
    static constexpr const char* kManifesto = "manifesto";
    static constexpr const char* kOtherName = "otherName";
    static constexpr const char* kPX = "PX";
    static constexpr const char* kOtherScore = "otherScore";
    static constexpr const char* kMyScore = "myScore";
    static constexpr const char* kMyName = "myName";
    static constexpr const char* kSuccess = "success";
    static constexpr const char* kFailure = "failure";
    static constexpr const char* kMyIcon = "myIcon";
    static constexpr const char* kOtherIcon = "otherIcon";
    static constexpr const char* kReceived = "received";
    static constexpr const char* kPXIcon = "PXIcon";
    static constexpr const char* kShareBtn = "shareBtn";
    static constexpr const char* kShareContent = "shareContent";
    static constexpr const char* kWonText = "Received1";
    static constexpr const char* kRefundedText = "Received2";
    // After a lost stake, so that the figure says what became of it.
    static constexpr const char* kLostText = "Received3";
    // "received" follows the stake this far right of the stake label's end.
    static constexpr float kReceivedGap = 5.f;
    // Without a "received" text the credit row moves right by this much.
    static constexpr float kCreditShift = 40.f;
    // Without a share button the challenge-again button moves right by this much.
    static constexpr float kChallengeShift = 85.f;
    static constexpr float kShareDelay = 0.5f;
    static constexpr int kDialogZOrder = 9999;

    static KRChallengeResult* create(const ChallengeRecordInfo& record);
    explicit KRChallengeResult(const ChallengeRecordInfo& record);

    bool init() override;
    void flush();
    void clickCloseBtn();
    void clickChallengeBtn();
    void clickShareBtn();
    void clickBtnBegan(eng::Node* button) override;

    const ChallengeRecordInfo& getRecord() const { return record; }

protected:
    // Tells the opener (message -1) as it closes.
    void willClose() override;

private:
    void celebrateWin();
    void showReceived(const char* textKey);
    void shiftCreditRow();

    ChallengeRecordInfo record;
};
