/*
 * Asks the platform for the challenge records and the recommended opponents in two independent
 * requests, whose answers may come in either order. The records are copied and then turned into
 * rows by update, with builtRows as its cursor, while the opponents become a separate strip. Rows
 * and strip report taps back here, and clickInfo or openChallengeLaunchDlg picks the dialog to
 * stack on top. A reload empties the list and asks for the records again, leaving the strip alone.
 */
#include "social/KRChallengePanel.h"

#include <algorithm>

#include "app/KRActionPresets.h"
#include "app/TovaGlobal.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Layer.h"
#include "offers/KRPromptDlg.h"
#include "platform/KRIosAndroid.h"
#include "social/KRChallengeAccept.h"
#include "social/KRChallengeResult.h"
#include "social/KRChallengeRules.h"
#include "social/KRChallengeThem.h"
#include "social/KRChallengeUser.h"
#include "social/KRChallengeWait.h"
#include "social/KRChallengeWins.h"
#include "social/KRChanllengeInvitation.h"

KRChallengePanel* KRChallengePanel::create() {
    return eng::initAutoreleased(new KRChallengePanel());
}

KRChallengePanel::KRChallengePanel() : KRBoardListPanel(kLayoutName, kTopMargin, kListHeight) {
    onButton(kCloseBtn, [this] { close(); });
    onButton(kHelpBtn, [this] { clickHelpBtn(); });
    onButton(kRankBtn, [this] { clickRankBtnt(); });
}

bool KRChallengePanel::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    flush();
    initClipNode();
    freshData();
    getRecommendedTargets();
    addBackdrop();
    return true;
}

void KRChallengePanel::flush() {
    if (eng::Sprite* rank = getBtnByKey(kRankBtn); rank && !KRIosAndroid::GetInstance()->PXIsRankingOpened())
        rank->setVisible(false);
}

void KRChallengePanel::initClipNode() { initClipStrip(); }

// ---- Requests ----

void KRChallengePanel::freshData() {
    // The loading event waits half a second, so an answer that comes sooner stops this action by
    // its tag and the event is not sent.
    eng::Action* loading = eng::Sequence::create(
        {eng::DelayTime::create(kLoadingDelay), eng::CallFunc::create([] { TovaGlobal::dispatchShowLoadingEvent(); })});
    loading->setTag(kLoadingActionTag);
    runAction(loading);
    eng::RefPtr<KRChallengePanel> self(this);  // alive until the answer
    KRIosAndroid::GetInstance()->PXAsyncGetChallengeRecordList(
        [self](bool ok, const std::vector<ChallengeRecordInfo>& list) { self->onRecords(ok, list); });
}

void KRChallengePanel::getRecommendedTargets() {
    eng::RefPtr<KRChallengePanel> self(this);  // alive until the answer
    KRIosAndroid::GetInstance()->PXAsyncGetRecommendedTargets(
        [self](bool ok, const std::vector<RecommendedTargetInfo>& targets) { self->onTargets(ok, targets); });
}

void KRChallengePanel::onRecords(bool ok, const std::vector<ChallengeRecordInfo>& list) {
    // Loading ends before the isGone test, so a panel closed while it waited still sends the hide
    // event.
    stopActionByTag(kLoadingActionTag);
    TovaGlobal::dispatchHideLoadingEvent();
    if (isGone()) return;
    if (ok) {
        // True when no open record (status 0) has run out of time. An open record with 30 seconds
        // left beside a timed-out one (status 3) with 0 gives true, an open one with 0 gives
        // false, and an empty list gives true.
        listAnswered(std::none_of(list.begin(), list.end(), [](const ChallengeRecordInfo& r) {
            return r.status == 0 && r.remainingTime <= 0;
        }));
        initInfos(list);
    }
    // Outside the ok branch, so the first opening shows the rules even when the request failed.
    if (TovaGlobal::firstTimeOpenChallengePanel()) {
        clickHelpBtn();
        TovaGlobal::setNoFirstTimeOpenChallengePanel();
    }
}

void KRChallengePanel::onTargets(bool ok, const std::vector<RecommendedTargetInfo>& targets) {
    // An answer that finds a strip already in place is dropped, which keeps it to one strip.
    if (!ok || isGone() || strip) return;
    KRChallengeThem* them = KRChallengeThem::create(targets);
    if (!them) return;
    // Without an owner the strip ignores its taps.
    them->setOwner(this);
    them->setPosition(windowSize.width * 0.5f - kStripLeftOfCentre, windowSize.height * 0.5f - kStripBelowCentre);
    addChild(them, kStripZOrder);
    strip = them;
}

void KRChallengePanel::initInfos(const std::vector<ChallengeRecordInfo>& list) {
    pruneCollectedWins(list);
    records = list;
    // Building goes on from builtRows, which must be zero for a new list to start at its first
    // record; reload resets it before asking.
    scheduleUpdate();
}

// ---- Rows ----

void KRChallengePanel::update(float) {
    if (builtRows < records.size()) buildNextRow();
    // Tested again after the build, so the update that makes the last row also sets the scroll
    // range and stops the updates. An empty list leaves the range as it was.
    if (builtRows < records.size()) return;
    if (builtRows > 0 && !rows.empty()) {
        scrollMin = 0.f;
        // Takes all rows to be as high as the first: ten rows of 100 give 1000 - 0.8 * 300 = 760.
        scrollMax = float(builtRows) * rows.front()->getContentSize().height - kScrollFill * kListHeight;
    }
    unscheduleUpdate();
}

void KRChallengePanel::buildNextRow() {
    KRChallengeUser* row = KRChallengeUser::create(records[builtRows]);
    if (!row) {
        eng::log("challenge row %u could not be built", builtRows);
        // A failed record is counted too, or update would try it again every frame. Its place in
        // the list stays blank.
        ++builtRows;
        return;
    }
    row->setChallengePanel(this);
    const float rowHeight = row->getContentSize().height;
    // The top margin plus one row height more per row: with rows 100 high, the first sits 260
    // below the window's top and the second 360.
    row->setPosition(windowSize.width * 0.5f - kRowLeftOfCentre,
                     windowSize.height - kTopMargin - float(builtRows + 1) * rowHeight);
    listContainer->addChild(row);
    rows.push_back(row);
    ++builtRows;
}

void KRChallengePanel::reload() {
    // Building stops before the list is emptied. The row pointers don't own their rows, so they
    // are cleared together with the container, and the next answer finds builtRows at zero.
    unscheduleUpdate();
    listContainer->removeAllChildren();
    rows.clear();
    records.clear();
    builtRows = 0;
    freshData();
}

// ---- Dialogs ----

void KRChallengePanel::addDialog(TovaEditorBaseLayer* dialog) {
    if (dialog) addChild(dialog, kDialogZOrder);
}

void KRChallengePanel::clickInfo(const ChallengeRecordInfo& record) {
    // Status 0 is still open: the player who sent it waits, the one who received it may accept.
    // Statuses 1 to 3 are finished, and other values open nothing.
    switch (record.status) {
    case 0:
        if (record.challenger) addDialog(KRChallengeWait::create(record));
        else addDialog(KRChallengeAccept::create(record));
        break;
    case 1:
    case 2:
    case 3: addDialog(KRChallengeResult::create(record)); break;
    default: break;
    }
}

void KRChallengePanel::openChallengeLaunchDlg(const RankUserInfo& target) {
    if (KRIosAndroid::GetInstance()->PXIsAccountLoggin())
        addDialog(KRChanllengeInvitation::create(target));
    else
        addDialog(KRPromptDlg::create(KRPromptDlg::kLoginToChallenge));
}

void KRChallengePanel::clickHelpBtn() { addDialog(KRChallengeRules::create()); }

void KRChallengePanel::clickRankBtnt() {
    close();
    TovaGlobal::dispatchOpenRankPanelEvent();
}

void KRChallengePanel::willClose() { sendMsgToParent(0); }

// ---- Touches ----

void KRChallengePanel::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRChallengePanel::clickBtnCancelled(eng::Node*) {}

