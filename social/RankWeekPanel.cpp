/*
 * Builds a clipped, scrolling ranking list over several frames. init() creates the clip node and
 * the container inside it, so it must succeed before initInfos(), which moves that container.
 * initInfos() copies the ranking and starts update(), which adds one row per frame and sets the
 * scroll limits after the last one. The drag methods then move the container alone, within those
 * limits. Closing runs through willClose(), which reports to the opener.
 */
#include "social/RankWeekPanel.h"

#include <algorithm>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "social/KRRankUser.h"
#include "social/RankWeekPanel_cell.h"

RankWeekPanel* RankWeekPanel::create() {
    return eng::initAutoreleased(new RankWeekPanel());
}

RankWeekPanel::RankWeekPanel() : TovaEditorBaseLayer(kLayoutName, SwallowAll), windowSize(winSize) {
    onButton(kOkBtn, [this] {
        // Sent ahead of close(), whose willClose() adds the 0; the -1 is what sets the button
        // apart from a tap outside.
        sendMsgToParent(-1);
        close();
    });
}

bool RankWeekPanel::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    // The opener centres the panel by its size: the board's, not the screen's.
    setContentSize(eng::Size(desc.width, desc.height));
    flush();
    initClipNode();
    // Four windows wide and high, starting one window to the left and below: with a width of 960
    // it spans -960 to 2880, so it still covers the surroundings when the panel is moved.
    eng::LayerColor* backdrop =
        eng::LayerColor::create(eng::Color4B(40, 40, 40, 153), windowSize.width * 4.f, windowSize.height * 4.f);
    backdrop->setPosition(-windowSize.width, -windowSize.height);
    addChild(backdrop, kBackdropZOrder);
    return true;
}

void RankWeekPanel::flush() {
    if (eng::Label* credit = getLabelByKey(kCredit)) credit->setString("");
}

void RankWeekPanel::initClipNode() {
    // Measured from the bottom: a window 640 high gives a strip from 255 to 500. The generous
    // width leaves the cutting to the top and bottom edges.
    clipRect = eng::Rect(-windowSize.width, windowSize.height - kTopMargin - kListHeight, windowSize.width * 2.f,
                         kListHeight);
    clipNode = eng::ClippingRectNode::create(clipRect);
    addChild(clipNode, kClipZOrder);
    listContainer = eng::Node::create();
    clipNode->addChild(listContainer);
}

void RankWeekPanel::initInfos(const std::vector<RankUserInfo>& weekRanking, int credits) {
    if (eng::Label* credit = getLabelByKey(kCredit)) credit->setString(std::to_string(credits));
    ranking = weekRanking;
    // Started before the search below, which returns early when nobody is signed in; the rows are
    // needed either way.
    scheduleUpdate();
    const int me = KRRankUser::signedInUid();
    if (me == 0) return;
    for (size_t i = 0; i < ranking.size(); ++i) {
        if (ranking[i].uid != me) continue;
        // Index 3 gives 0 and index 5 gives 160. The position is set directly because scrollMax is
        // still 0 before the first build ends, and clampScroll() would undo the move.
        if (i >= kPreScrollFrom) listContainer->setPositionY(float(i - kPreScrollFrom) * kPreScrollRowHeight);
        break;
    }
}

void RankWeekPanel::update(float) {
    if (builtRows < ranking.size()) {
        RankWeekPanel_cell* cell = RankWeekPanel_cell::create(ranking[builtRows]);
        if (cell) {
            cell->setWeekPanel(this);
            // The first row sits one row height below the strip's top, and each later one a
            // further height down.
            cell->setPosition(kRowX, windowSize.height - kTopMargin -
                                         float(builtRows + 1) * cell->getContentSize().height);
            listContainer->addChild(cell);
            rows.push_back(cell);
        } else {
            eng::log("week rank row %u could not be built", builtRows);
        }
        // Counted even when the row failed, so the next frame moves on to the next record; the
        // failed row leaves a gap.
        ++builtRows;
    }
    if (builtRows < ranking.size()) return;
    if (!rows.empty()) {
        scrollMin = 0.f;
        // Ten rows of 80 give 800 - 196 = 604. Two rows give -36, which clampScroll() handles.
        scrollMax = float(builtRows) * rows.front()->getContentSize().height - kScrollFill * kListHeight;
    }
    unscheduleUpdate();
}

void RankWeekPanel::willClose() { sendMsgToParent(0); }

void RankWeekPanel::clickBtnBegan(eng::Node*) {}

void RankWeekPanel::clickBtnCancelled(eng::Node*) {}

void RankWeekPanel::onTouchEnded(eng::Touch* touch) {
    // Stored before the base handles the release, so that clickInPanel() judges this touch and not
    // an earlier one.
    touchEnd = touch->getLocation();
    TovaEditorBaseLayer::onTouchEnded(touch);
}

void RankWeekPanel::clickInPanel() {
    // The board is centred in the window: at 960 by 640 it spans 112 to 848 across and 45 to 595
    // up.
    const eng::Rect board(windowSize.width / 2.f - kBoardWidth / 2.f, windowSize.height / 2.f - kBoardHeight / 2.f,
                          kBoardWidth, kBoardHeight);
    if (!board.containsPoint(touchEnd)) close();
}

// The layout's rectangle is the board: a tap beyond it is outside.
void RankWeekPanel::clickOutPanel() { close(); }

// The lower limit is applied last, so a list too short to scroll, with a negative scrollMax, stays
// at 0.
float RankWeekPanel::clampScroll(float y) const { return std::max(scrollMin, std::min(y, scrollMax)); }

void RankWeekPanel::moveOffset(eng::Vec2 delta) {
    listContainer->setPositionY(clampScroll(listContainer->getPositionY() + delta.y));
}

void RankWeekPanel::moveEnd(eng::Vec2 lastDelta) {
    // The last movement is stretched into a glide: 10 points become 200, cut at the limits before
    // the action starts, so the list does not overshoot.
    const float target = clampScroll(listContainer->getPositionY() + lastDelta.y * kGlideFactor);
    listContainer->runAction(
        eng::EaseSineOut::create(eng::MoveTo::create(kGlideSeconds, eng::Vec2(listContainer->getPositionX(), target))));
}

// Ends a running glide, which would otherwise keep pulling the container against a new drag.
void RankWeekPanel::stopMove() { listContainer->stopAllActions(); }

void RankWeekPanel::checkIsInMoveArea(eng::Vec2) { setCanMove(true); }
