#pragma once
// The HUD of a run: any touch that begins on the left half of the screen asks for a small jump,
// on the right half for a large one; it shows the score and the gold, offers the revive when the
// run allows one, and reacts to the offer's answers.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "ui/TovaEditorBaseLayer.h"

class KRGameLayer;

class KRGameUI : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "GameUI.xml";
    static constexpr int kReviveZOrder = 9999;

    static KRGameUI* create();
    KRGameUI();
    ~KRGameUI() override;
    bool init() override;

    void setGameLayer(KRGameLayer* layer) { gameLayer_ = layer; }
    KRGameLayer* getGameLayer() const { return gameLayer_; }

    // Score 0, the purse's gold.
    void flush();
    void updateScore(int score);
    // Adds to the counter and to the purse at once.
    void addGold(int n);
    void clickBtn(eng::TouchPhase phase, eng::Node* node) override;
    void clickLeftBtn();
    void clickRightBtn();
    // The run has no pause.
    void clickPauseBtn();
    // Opens the revive offer.
    void revive();
    void addListenEvent();
    void removeListenEvent();

    int getGoldShown() const { return goldShown_; }

private:
    void listen(const char* eventName, eng::EventListenerCustom::Callback callback);

    KRGameLayer* gameLayer_ = nullptr;
    int goldShown_ = 0;
    std::string scoreKey_ = "score";
    std::string leftKey_ = "left";
    std::string rightKey_ = "right";
    std::string goldKey_ = "goldBonus";
    std::vector<eng::RefPtr<eng::EventListenerCustom>> listeners_;
};
