#pragma once
// A screen-sized panel with a board in its middle and a list strip that scrolls vertically: a
// drag inside the strip moves the list within its bounds, a released drag glides on with a sine
// ease-out, a new touch stops the glide; a tap outside the board, or beyond the layout on screens
// wider than it, closes the panel. A countdown in the list that reaches 0 reloads the list, at
// once or after the back-off's wait. The rank and challenge panels are built on it.
#include "engine/base/Geometry.h"
#include "engine/nodes/ClippingRectNode.h"
#include "social/KRReloadBackoff.h"
#include "ui/TovaEditorBaseLayer.h"

class KRBoardListPanel : public TovaEditorBaseLayer {
public:
    // A released drag glides on by this many times its last step, in kGlideSeconds.
    static constexpr float kGlideFactor = 20.f;
    static constexpr float kGlideSeconds = 0.5f;
    // The board: a tap outside it closes the panel.
    static constexpr float kBoardWidth = 736.f;
    static constexpr float kBoardHeight = 550.f;
    static constexpr int kBackdropZOrder = -9999;
    static constexpr int kClipZOrder = 30;
    static constexpr const char* kReloadTimerKey = "reload";

    void clickInPanel() override;
    void clickOutPanel() override;
    void moveOffset(eng::Vec2 delta) override;
    void moveEnd(eng::Vec2 lastDelta) override;
    void stopMove() override;
    void checkIsInMoveArea(eng::Vec2 point) override;
    void onTouchEnded(eng::Touch* touch) override;

    // Rebuilds the list from a new answer.
    virtual void reload() = 0;
    // A row's countdown reached 0: reload() now, or after the back-off's wait when the list came
    // from an answer already at 0 or less. While a reload waits, further calls change nothing.
    void countdownEnded();
    bool isReloadWaiting() const { return isScheduled(kReloadTimerKey); }

    eng::ClippingRectNode* getClipNode() const { return clipNode; }
    eng::Node* getListContainer() const { return listContainer; }
    const eng::Rect& getClipRect() const { return clipRect; }
    float getScrollMin() const { return scrollMin; }
    float getScrollMax() const { return scrollMax; }

protected:
    // The strip runs the window's width, from `topMargin` below its top, `listHeight` high.
    KRBoardListPanel(const char* layoutName, float topMargin, float listHeight);
    // The dim backdrop behind the whole panel.
    void addBackdrop();
    // The clipped strip and the (empty) list container in it.
    void initClipStrip();
    float clampScroll(float y) const;
    // Tells the back-off what the answer that built the list said.
    void listAnswered(bool countdownsAhead) { reloadBackoff_.answered(countdownsAhead); }

    eng::Size windowSize;
    eng::Rect clipRect;
    eng::ClippingRectNode* clipNode = nullptr;  // child
    eng::Node* listContainer = nullptr;         // child of the clip node; owns the rows
    float scrollMin = 0.f;
    float scrollMax = 0.f;
    eng::Vec2 touchEnd;

private:
    float topMargin_;
    float listHeight_;
    KRReloadBackoff reloadBackoff_;
};
