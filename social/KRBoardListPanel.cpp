/*
 * Gives the social list panels their scrolling, closing and reload timing, while the derived panel
 * fills the list. A derived panel calls initClipStrip before any touch can arrive, adds its rows
 * to listContainer and sets scrollMin and scrollMax; until then both are 0 and the list can't
 * move. Touches pass from checkIsInMoveArea, which allows or refuses the drag, through moveOffset
 * to moveEnd. Both moves go through clampScroll, so the container stays within the bounds.
 */
#include "social/KRBoardListPanel.h"

#include <algorithm>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Layer.h"

KRBoardListPanel::KRBoardListPanel(const char* layoutName, float topMargin, float listHeight)
    : TovaEditorBaseLayer(layoutName, SwallowAll), windowSize(winSize), topMargin_(topMargin), listHeight_(listHeight) {}

void KRBoardListPanel::addBackdrop() {
    eng::LayerColor* backdrop =
        eng::LayerColor::create(eng::Color4B(40, 40, 40, 153), windowSize.width, windowSize.height * 2.f);
    // Twice the window's height, lowered by half of it: with a height of 640 it reaches from -320
    // to 960, covering 320 beyond both edges.
    backdrop->setPosition(0.f, -windowSize.height / 2.f);
    addChild(backdrop, kBackdropZOrder);
}

void KRBoardListPanel::initClipStrip() {
    // The y axis points up, so the margin and the height are subtracted from the top: 640 - 100 -
    // 400 puts the strip's lower edge at 140.
    clipRect = eng::Rect(0.f, windowSize.height - topMargin_ - listHeight_, windowSize.width, listHeight_);
    clipNode = eng::ClippingRectNode::create(clipRect);
    addChild(clipNode, kClipZOrder);
    listContainer = eng::Node::create();
    clipNode->addChild(listContainer);
}

void KRBoardListPanel::onTouchEnded(eng::Touch* touch) {
    // clickInPanel reads this point, so it is stored before the base class handles the touch.
    touchEnd = touch->getLocation();
    TovaEditorBaseLayer::onTouchEnded(touch);
}

void KRBoardListPanel::clickInPanel() {
    const eng::Rect board(windowSize.width / 2.f - kBoardWidth / 2.f, windowSize.height / 2.f - kBoardHeight / 2.f,
                          kBoardWidth, kBoardHeight);
    if (!board.containsPoint(touchEnd)) close();
}

void KRBoardListPanel::clickOutPanel() { close(); }

// The lower bound is applied last, so scrollMin wins if the bounds are ever crossed.
float KRBoardListPanel::clampScroll(float y) const { return std::max(scrollMin, std::min(y, scrollMax)); }

void KRBoardListPanel::moveOffset(eng::Vec2 delta) {
    listContainer->setPositionY(clampScroll(listContainer->getPositionY() + delta.y));
}

void KRBoardListPanel::moveEnd(eng::Vec2 lastDelta) {
    // The end point is clamped before the glide starts: from 100 with a last step of 5 it aims at
    // 200, or at scrollMax if that is less.
    const float target = clampScroll(listContainer->getPositionY() + lastDelta.y * kGlideFactor);
    listContainer->runAction(
        eng::EaseSineOut::create(eng::MoveTo::create(kGlideSeconds, eng::Vec2(listContainer->getPositionX(), target))));
}

void KRBoardListPanel::stopMove() { listContainer->stopAllActions(); }

void KRBoardListPanel::checkIsInMoveArea(eng::Vec2 point) {
    setCanMove(clipRect.containsPoint(clipNode->convertToNodeSpace(point)));
}

void KRBoardListPanel::countdownEnded() {
    // Several rows can reach 0 together. Returning here keeps the later ones from asking the
    // back-off for another wait and from restarting the timer.
    if (isReloadWaiting()) return;
    const float wait = reloadBackoff_.nextWait();
    if (wait <= 0.f) {
        reload();
        return;
    }
    eng::log("%s: the list still counts down from 0, next reload in %.0f s", layoutName.c_str(), double(wait));
    scheduleOnce([this](float) { reload(); }, wait, kReloadTimerKey);
}
