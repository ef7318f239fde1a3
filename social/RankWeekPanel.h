#pragma once
// The past week's final ranking with the credits the weekly reward paid: a list built one row
// per frame, scrolled at once so that the player's own row is in view, dragged anywhere on the
// panel. Its ok button tells the opener twice (-1, then 0 on closing); a tap outside the board
// closes it and tells once.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/nodes/ClippingRectNode.h"
#include "platform/KRPlatformRecords.h"
#include "ui/TovaEditorBaseLayer.h"

class RankWeekPanel_cell;

class RankWeekPanel : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "RankWeekPanel.xml";
    static constexpr const char* kOkBtn = "okBtn";
    static constexpr const char* kCredit = "num";

    // The list strip: from this far below the window's top, this high.
    static constexpr float kTopMargin = 140.f;
    static constexpr float kListHeight = 245.f;
    static constexpr float kRowX = 42.f;
    // The list may scroll until this much of the strip is left below its last row.
    static constexpr float kScrollFill = 0.8f;
    static constexpr float kGlideFactor = 20.f;
    static constexpr float kGlideSeconds = 0.5f;
    // The player's row from the fourth place on is scrolled into view by this much per place.
    static constexpr float kPreScrollRowHeight = 80.f;
    static constexpr size_t kPreScrollFrom = 3;
    static constexpr float kBoardWidth = 736.f;
    static constexpr float kBoardHeight = 550.f;
    static constexpr int kBackdropZOrder = -9999;
    static constexpr int kClipZOrder = 30;

    static RankWeekPanel* create();
    RankWeekPanel();

    // Layout (its own size is the layout's), empty credits, clip strip, backdrop.
    bool init() override;
    void flush();
    void initClipNode();
    // Shows the credits, keeps the ranking, starts building the rows and pre-scrolls.
    void initInfos(const std::vector<RankUserInfo>& ranking, int credits);
    void update(float dt) override;
    void clickBtnBegan(eng::Node* button) override;
    void clickBtnCancelled(eng::Node* button) override;
    void clickInPanel() override;
    void clickOutPanel() override;
    void moveOffset(eng::Vec2 delta) override;
    void moveEnd(eng::Vec2 lastDelta) override;
    void stopMove() override;
    void checkIsInMoveArea(eng::Vec2 point) override;
    void onTouchEnded(eng::Touch* touch) override;

    eng::ClippingRectNode* getClipNode() const { return clipNode; }
    eng::Node* getListContainer() const { return listContainer; }
    const eng::Rect& getClipRect() const { return clipRect; }
    const std::vector<RankUserInfo>& getRanking() const { return ranking; }
    const std::vector<RankWeekPanel_cell*>& getRows() const { return rows; }
    unsigned getBuiltRows() const { return builtRows; }
    float getScrollMin() const { return scrollMin; }
    float getScrollMax() const { return scrollMax; }

protected:
    // Tells the opener (message 0) as it closes.
    void willClose() override;

private:
    float clampScroll(float y) const;

    eng::Size windowSize;
    eng::Rect clipRect;
    eng::ClippingRectNode* clipNode = nullptr;  // child
    eng::Node* listContainer = nullptr;         // child of the clip node; owns the rows
    std::vector<RankWeekPanel_cell*> rows;      // owned by the container
    std::vector<RankUserInfo> ranking;
    unsigned builtRows = 0;
    float scrollMin = 0.f;
    float scrollMax = 0.f;
    eng::Vec2 touchEnd;
};
