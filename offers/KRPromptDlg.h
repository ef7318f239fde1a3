#pragma once
// A one-button prompt whose picture and ok action depend on its kind (TipsType): a guest
// cannot challenge (a text), log in to challenge or to get a role, the rank panel, shake
// search, a challenge, a bonus. Opened from the role list, the ok action also closes the list.
#include "ui/KRBaseDlg.h"

class KRPromptDlg : public KRBaseDlg {
public:
    // The prompt's kind.
    using TipsType = int;
    static constexpr TipsType kGuestCannotChallenge = 0;
    static constexpr TipsType kLoginToChallenge = 1;
    static constexpr TipsType kInterChallenge = 2;
    static constexpr TipsType kLoginToGet = 3;
    static constexpr TipsType kShake = 4;
    static constexpr TipsType kChallenge = 5;
    static constexpr TipsType kBonus = 6;

    static constexpr const char* kLayoutName = "Prompt.xml";
    static constexpr const char* kGuestTextKey = "CannotChallengeGuest";
    static constexpr float kGuestTextSize = 28.f;

    static KRPromptDlg* create(TipsType type);
    explicit KRPromptDlg(TipsType type);

    bool init() override;
    // Sets the pictures of the kind.
    void flushOnce();
    // The kind's action, then close.
    void clickOkBtn();
    void clickCloseBtn();
    // Hides and closes the parent when it is the role list.
    void closeParent();
    void clickBtnBegan(eng::Node* button) override;

    TipsType getTipsType() const { return tipsType; }
    // The text shown instead of the picture (kind 0), or null.
    eng::Label* getGuestText() const { return guestText; }

protected:
    TipsType tipsType;

private:
    void showGuestText();
    eng::Label* guestText = nullptr;  // in the "content" picture's parent
};
