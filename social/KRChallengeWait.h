#pragma once
// A sent challenge the opponent has not played yet: both players, the own score, the stake, the
// manifesto and the time the opponent has left, counting down.
#include "platform/KRPlatformRecords.h"
#include "ui/KRBaseDlg.h"

class KRChallengeWait : public KRBaseDlg {
public:
    static constexpr const char* kLayoutName = "ChallengeWait.xml";
    static constexpr const char* kCloseBtn = "closeBtn";
    static constexpr const char* kOKBtn = "OKBtn";
    static constexpr const char* kOkContent = "okContent";
    static constexpr const char* kManifesto = "manifesto";
    static constexpr const char* kOtherName = "otherName";
    static constexpr const char* kPX = "PX";
    static constexpr const char* kTime = "time";
    static constexpr const char* kMyScore = "myScore";
    static constexpr const char* kMyName = "myName";
    static constexpr const char* kMyIcon = "myIcon";
    static constexpr const char* kOtherIcon = "otherIcon";

    static KRChallengeWait* create(const ChallengeRecordInfo& record);
    explicit KRChallengeWait(const ChallengeRecordInfo& record);

    bool init() override;
    void flush();
    void freshTimeHelper(int seconds);
    void freshTimeUpdate(float dt);

    void clickBtnBegan(eng::Node* button) override;

    const ChallengeRecordInfo& getRecord() const { return record; }
    int getCountdown() const { return countdown; }

private:
    ChallengeRecordInfo record;
    int countdown = 0;
};
