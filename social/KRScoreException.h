#pragma once
// The notice that a reward period ended without a reward. Whatever closes it (either button or
// a tap outside) tells the opener once, with message 0, before the dialog's exit.
#include "ui/KRBaseDlg.h"

class KRScoreException : public KRBaseDlg {
public:
    // Why the period brought nothing.
    using ScoreExceptionType = int;
    // The period ended with a score of zero.
    static constexpr ScoreExceptionType kScoreZero = 2;

    static constexpr const char* kLayoutName = "ScoreException.xml";
    static constexpr const char* kOkBtn = "okBtn";
    static constexpr const char* kCloseBtn = "closeBtn";
    static constexpr const char* kContent1 = "content1";
    static constexpr const char* kContent2 = "content2";
    static constexpr const char* kScoreZeroText1 = "score0Content1";
    static constexpr const char* kScoreZeroText2 = "score0Content2";

    static KRScoreException* create(ScoreExceptionType type);
    explicit KRScoreException(ScoreExceptionType type);

    bool init() override;
    // The texts of the type; other types keep the layout's texts.
    void flush();
    void clickBtnBegan(eng::Node* button) override;

    ScoreExceptionType getType() const { return type; }

protected:
    // Reports 0 to the opener as it closes.
    void willClose() override;

private:
    ScoreExceptionType type;
};
