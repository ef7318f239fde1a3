#pragma once
// One row of the rank list: rank, avatar, name and score. The signed-in player's own row shows
// the countdown to the weekly reset and reloads the panel when it runs out; every other row
// offers a challenge against its player.
#include <functional>
#include <string>
#include <utility>

#include "platform/KRPlatformRecords.h"
#include "ui/TovaEditorBaseLayer.h"

class KRRankUser : public TovaEditorBaseLayer {
public:
    // The panel whose list holds the row, as the row knows it: what the row asks of it
    // (KRRankPanel hands these in).
    struct Owner {
        // Whether a press that began at `point` counts: the list shows the row there. Asking arms
        // the list's dragging when the point lies in its strip, as any touch there does.
        std::function<bool(eng::Vec2 point)> pressable;
        std::function<void()> countdownOver;  // the row's countdown reached 0
        // The row's challenge button was released.
        std::function<void(const RankUserInfo& target)> openChallenge;
    };

    static constexpr const char* kLayoutName = "RankUser.xml";
    // The countdown ticks this often; at 0 it asks the panel to reload.
    static constexpr float kTickSeconds = 1.f;
    static constexpr const char* kIcon = "icon";
    static constexpr const char* kChallengeBtn = "challengeBtn";
    static constexpr const char* kChallengeText = "challenge";
    static constexpr const char* kTime = "time";
    static constexpr const char* kCountdown = "countdown";
    static constexpr const char* kMyName = "myName";
    static constexpr const char* kOtherName = "otherName";
    static constexpr const char* kScore = "score";
    static constexpr const char* kRank = "rank";
    static constexpr const char* kMyNameBack = "myNameBack";
    static constexpr const char* kCountdownText = "countdown";
    static constexpr const char* kTimeFormat = "time_h_m_s";
    static constexpr const char* kTimerKey = "freshTimeUpdate";
    // Names are fitted into this width at this font size.
    static constexpr int kNameFontSize = 26;
    static constexpr int kNameWidth = 175;

    // The signed-in player's id; 0 (nobody's) when no one is signed in.
    static int signedInUid();
    // True when `uid` is the signed-in player's id.
    static bool isSignedInUser(int uid);

    static KRRankUser* create(const RankUserInfo& info);
    explicit KRRankUser(const RankUserInfo& info);

    // Builds the layout, takes the layout's design size as its own size, then flush().
    bool init() override;
    void flush();
    void setRankPanel(Owner panel) { rankPanel = std::move(panel); }

    // Starts the countdown from `seconds` (a negative value counts as 0): written at once, then
    // one second less every second; a tick that finds it at 0 stops and reloads the panel.
    void freshTime(int seconds);
    void freshTimeHelper(int seconds);
    void freshTimeUpdate(float dt);

    void clickBtnBegan(eng::Node* button) override;

    const RankUserInfo& getInfo() const { return info; }
    bool isOwnRow() const { return ownRow; }
    int getRemainingSeconds() const { return remainingSeconds; }
    bool isPressed() const { return pressed; }

private:
    RankUserInfo info;
    Owner rankPanel;  // the panel owns the list that holds this row
    bool ownRow = false;
    bool pressed = false;
    int remainingSeconds = 0;
};
