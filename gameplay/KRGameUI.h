#pragma once
// The HUD of a run: any touch that begins on the left half of the screen asks for a small jump,
// on the right half for a large one; it shows the score and the gold, offers the revive when the
// run allows one, and reacts to the offer's answers. A revive video that closes early, fails, or
// does not end within kReviveVideoSeconds of foreground time ends the run as giving up does.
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
    static constexpr float kReviveVideoSeconds = 60.f;
    static constexpr const char* kReviveVideoTimerKey = "reviveVideo";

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
    void receiveMsgFromChild(TovaEditorBaseLayer* child, int message) override;

    bool isAwaitingReviveVideo() const { return awaitingVideo_; }

    int getGoldShown() const { return goldShown_; }

private:
    void listen(const char* eventName, eng::EventListenerCustom::Callback callback);
    void onVideoMessage(const std::string& message);
    void awaitReviveVideo();
    void stopAwaitingReviveVideo();
    // The video will not revive: the run ends as if the offer was declined.
    void giveUpReviveVideo(const char* why);

    KRGameLayer* gameLayer_ = nullptr;
    int goldShown_ = 0;
    bool awaitingVideo_ = false;
    std::string scoreKey_ = "score";
    std::string leftKey_ = "left";
    std::string rightKey_ = "right";
    std::string goldKey_ = "goldBonus";
    std::vector<eng::RefPtr<eng::EventListenerCustom>> listeners_;
};
