#pragma once
// The tip card of the result screen, shown when the offer card has nothing to offer: one of ten
// tips drawn at random (fewer before the player has reached the later offers); a tap on the card
// opens what the tip is about.
#include <string>

#include "ui/TovaEditorBaseLayer.h"

class KRCardScreen;

class KRPaperTips2 : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "PaperTips2.xml";
    static constexpr int kTipCount = 10;

    static KRPaperTips2* create();

    KRPaperTips2();

    // Draws a tip, then keeps only the pictures of the device's language.
    bool init() override;
    // Hides every tip and shows one drawn from the tips of the player's level.
    void flush();
    void clickInPanel() override;
    // A button release counts as a tap on the card.
    void clickBtnEnd(eng::Node* button) override;

    // Set by the creator.
    void setResultUI(KRCardScreen* screen) { resultUI = screen; }
    KRCardScreen* getResultUI() const { return resultUI; }
    // The key of the tip shown ("tip1" ... "tip10"), or empty.
    std::string shownTip() const;

private:
    KRCardScreen* resultUI = nullptr;  // the screen the card lies on
};
