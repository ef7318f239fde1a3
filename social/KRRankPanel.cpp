/*
 * Runs two requests side by side: the rank list, whose rows update then builds, and the awards,
 * whose answer decides which notice opens first and when the list becomes visible. The code relies
 * on no order between the answers, so rows may be built while their container is still hidden.
 * Notices form a chain through receiveMsgFromChild: a closing notice reports there, which starts
 * the fresh-week scene if one is due and opens the next notice. reload drops the rows and repeats
 * both requests.
 */
#include "social/KRRankPanel.h"

#include <algorithm>

#include "app/KRActionPresets.h"
#include "app/TovaGlobal.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "offers/KRPromptDlg.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "roles/TovaSound.h"
#include "social/KRChanllengeInvitation.h"
#include "social/KRRankBonus.h"
#include "social/KRRankRules.h"
#include "social/KRRankUser.h"
#include "social/KRScoreException.h"
#include "social/RankWeekPanel.h"
#include "ui/TovaLanguage.h"

KRRankPanel* KRRankPanel::create() {
    return eng::initAutoreleased(new KRRankPanel());
}

KRRankPanel::KRRankPanel() : KRBoardListPanel(kLayoutName, kTopMargin, kListHeight) {
    onButton(kCloseBtn, [this] { close(); });
    // myRank stays -1 until the player's own row has been built, and until then the help button
    // does nothing, since the rules dialog needs a rank.
    onButton(kHelpBtn, [this] {
        if (myRank >= 0) clickHelpBtn();
    });
    onButton(kChallengeBtn, [this] {
        TovaGlobal::dispatchOpenChallengePanelEvent();
        close();
    });
}

bool KRRankPanel::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    flush();
    // The strip has to exist before the requests go out, because their answers use listContainer.
    initClipNode();
    freshData();
    getRankBonus();
    addBackdrop();
    listContainer->setVisible(false);
    return true;
}

void KRRankPanel::flush() {}

void KRRankPanel::initClipNode() {
    initClipStrip();
    listContainer->setVisible(false);
}

// ---- Requests ----

void KRRankPanel::freshData() {
    eng::Action* loading = eng::Sequence::create(
        {eng::DelayTime::create(kLoadingDelay), eng::CallFunc::create([] { TovaGlobal::dispatchShowLoadingEvent(); })});
    // The tag lets onRankList cancel the delayed action, so an answer within 0.3 seconds never
    // brings the indicator up.
    loading->setTag(kLoadingActionTag);
    runAction(loading);
    eng::RefPtr<KRRankPanel> self(this);  // alive until the answer
    KRIosAndroid::GetInstance()->PXAsyncRankList(
        [self](bool ok, bool, const RankInfo& info) { self->onRankList(ok, info); });
}

void KRRankPanel::getRankBonus() {
    eng::RefPtr<KRRankPanel> self(this);  // alive until the answer
    KRIosAndroid::GetInstance()->PXAsyncTakeAwardsAndGetRankingList(
        [self](bool ok, const AwardAndRankingList& info) { self->onAwards(ok, info); });
}

void KRRankPanel::onRankList(bool ok, const RankInfo& info) {
    // This comes before the check for a closed panel, so the indicator goes away even when the
    // rest of the answer is dropped.
    stopActionByTag(kLoadingActionTag);
    TovaGlobal::dispatchHideLoadingEvent();
    if (!ok || isGone()) return;
    listAnswered(info.timeToWeekly > 0);
    initInfos(info);
}

void KRRankPanel::onAwards(bool ok, const AwardAndRankingList& info) {
    if (isGone()) return;
    awards = info;
    // One reward period with nothing to say gives way to the other: a weekly block without
    // credits to a daily reward, a daily block without credits to the weekly one.
    if (awards.weeklyPresent && awards.dailyPresent) {
        // With weekly 0 and daily 50 only the daily stays; with weekly 80 and daily 0 only the
        // weekly. If both are 0 the second branch keeps the weekly, and if both have credits both
        // stay and are announced in turn, daily first.
        if (awards.weekly1100 == 0 && awards.daily1100 > 0) awards.weeklyPresent = false;
        else if (awards.daily1100 == 0 && awards.weekly1100 >= 0) awards.dailyPresent = false;
    }
    // After a failed claim no notice follows whose closing could reveal the list, so it is shown
    // at once.
    if (!ok) {
        listContainer->setVisible(true);
        return;
    }
    // After a weekly notice the list waits for the fresh-week scene.
    listContainer->setVisible(!awards.weeklyPresent);
    showRankBonus();
}

void KRRankPanel::initInfos(const RankInfo& info) {
    timeToWeekly = info.timeToWeekly;
    rankList = info.ranks;
    scheduleUpdate();
}

// ---- Rows ----

void KRRankPanel::update(float) {
    // The frame that builds the last row goes on to set the scroll range and stop the updates. An
    // empty list sets no range and only stops them.
    if (builtRows < rankList.size()) buildNextRow();
    if (builtRows < rankList.size()) return;
    if (!rows.empty()) {
        scrollMin = 0.f;
        // Ten rows of height 100 give 1000 - 0.8 * 390 = 688. The count is builtRows, not
        // rows.size(), because a row that failed to build still takes up its slot.
        scrollMax = float(builtRows) * rows.front()->getContentSize().height - kScrollFill * kListHeight;
    }
    unscheduleUpdate();
}

void KRRankPanel::buildNextRow() {
    const RankUserInfo& entry = rankList[builtRows];
    KRRankUser* row = KRRankUser::create(entry);
    if (!row) {
        eng::log("rank row %u could not be built", builtRows);
        // Counting the failed row moves update on to the next entry; without this it would retry
        // the same one every frame and never finish.
        ++builtRows;
        return;
    }
    // The first callback tells the row whether a touch may count: it answers false while the list
    // is hidden behind a notice or the fresh-week scene.
    row->setRankPanel({[this](eng::Vec2 point) {
                           checkIsInMoveArea(point);
                           return getCanMove() && isListShown();
                       },
                       [this] { countdownEnded(); },
                       [this](const RankUserInfo& target) { openChallengeLaunchDlg(target); }});
    const float rowHeight = row->getContentSize().height;
    // The + 1 puts the first row one row height below the top of the strip. In a window 960 high
    // with rows of 100, row 0 lies at 960 - 160 - 100 = 700 and row 1 at 600.
    row->setPosition(windowSize.width * 0.5f - kRowLeftOfCentre,
                     windowSize.height - kTopMargin - float(builtRows + 1) * rowHeight);
    listContainer->addChild(row);
    rows.push_back(row);
    ++builtRows;
    // Only this row carries the countdown and supplies the rank. The first-time help waits until
    // here because the rules dialog is created with myRank.
    if (row->isOwnRow()) {
        myRank = entry.rank;
        row->freshTime(timeToWeekly);
        if (TovaGlobal::firstTimeOpenRankPanel()) {
            TovaGlobal::setNoFirstTimeOpenRankPanel();
            clickHelpBtn();
        }
    }
}

// rows holds plain pointers to the container's children, so it is cleared along with them.
// builtRows indexes rankList and also places the rows, so it must return to 0 before a new list
// arrives.
void KRRankPanel::reload() {
    unscheduleUpdate();
    listContainer->removeAllChildren();
    rows.clear();
    rankList.clear();
    builtRows = 0;
    freshData();
    getRankBonus();
}

// ---- Rewards ----

void KRRankPanel::showRankBonus() {
    // Opens at most one notice per call. Each present flag is cleared before its notice is
    // created, so the call made when that notice closes moves on to the next one or finds nothing
    // left.
    freshWeekPending = false;
    if (awards.dailyPresent) {
        awards.dailyPresent = false;
        if (awards.daily1100 != 0) {
            TovaSound::playSound(SOUND_COIN, false);
            addDialog(KRRankBonus::create(false, {"", awards.dailyRank, awards.daily1100, awards.daily1101}));
        } else {
            addDialog(KRScoreException::create(KRScoreException::kScoreZero));
        }
    } else if (awards.weeklyPresent) {
        awards.weeklyPresent = false;
        // Set only for the weekly notice, so that its closing, and not that of a daily one, starts
        // the fresh-week scene.
        freshWeekPending = true;
        if (awards.weekly1100 != 0) {
            RankWeekPanel* list = RankWeekPanel::create();
            if (!list) return;
            list->initInfos(awards.weeklyRanking, awards.weekly1100);
            const eng::Size size = list->getContentSize();
            // The panel is placed by its lower left corner: at 400 wide in a window of 640 it
            // starts at x 120, with equal margins.
            list->setPosition((windowSize.width - size.width) / 2.f, (windowSize.height - size.height) / 2.f);
            addChild(list, kDialogZOrder);
        } else {
            addDialog(KRScoreException::create(KRScoreException::kScoreZero));
        }
    }
}

void KRRankPanel::receiveMsgFromChild(TovaEditorBaseLayer* child, int) {
    const bool notice = dynamic_cast<KRRankBonus*>(child) || dynamic_cast<KRScoreException*>(child) ||
                        dynamic_cast<RankWeekPanel*>(child);
    // Other dialogs opened from here, such as the rules or an invitation, must not advance the
    // chain of notices.
    if (!notice || isGone()) return;
    // Has to come first, because showRankBonus resets freshWeekPending.
    if (freshWeekPending) showFreshWeekAnimate();
    showRankBonus();
}

void KRRankPanel::showFreshWeekAnimate() {
    // A scene still playing is removed with its timer, so the old timer cannot cut the new scene
    // short.
    if (freshWeekNode) removeWeekAnimate();
    freshWeekNode = eng::Node::create();
    freshWeekNode->setPosition(windowSize.width / 2.f, windowSize.height / 2.f);
    addChild(freshWeekNode, kFreshWeekZOrder);
    // The figure is optional: without a current role or its armature the two text lines still
    // appear.
    if (RoleInfo* role = TovaRole::getCurRole())
        if (eng::Armature* armature = eng::Armature::create(role->armature)) {
            armature->getAnimation()->play(kFreshWeekMovement, -1, 1);
            freshWeekNode->addChild(armature);
        }
    TovaLanguage* texts = TovaLanguage::getInstance();
    const struct {
        const char* key;
        float y;
    } lines[] = {{kFreshWeekText1, -70.f}, {kFreshWeekText2, -110.f}};
    for (const auto& line : lines) {
        eng::Label* label = eng::Label::createWithSystemFont(texts->getStrByKey(line.key), "xxx", kFreshWeekTextSize);
        label->setColor(eng::Color3B(0, 0, 0));
        label->setPosition(0.f, line.y);
        freshWeekNode->addChild(label);
    }
    eng::Action* end = eng::Sequence::create(
        {eng::DelayTime::create(kFreshWeekSeconds), eng::CallFunc::create([this] { removeWeekAnimate(); })});
    end->setTag(kFreshWeekActionTag);
    runAction(end);
}

void KRRankPanel::removeWeekAnimate() {
    // Also ends the scene early: stopping the timer keeps it from firing later against a scene
    // that is gone.
    stopActionByTag(kFreshWeekActionTag);
    if (freshWeekNode) freshWeekNode->removeFromParent();
    freshWeekNode = nullptr;
    // This ends the wait that onAwards began when it kept the list hidden for a weekly notice.
    listContainer->setVisible(true);
}

// ---- Dialogs ----

void KRRankPanel::addDialog(TovaEditorBaseLayer* dialog) {
    if (dialog) addChild(dialog, kDialogZOrder);
}

void KRRankPanel::openChallengeLaunchDlg(const RankUserInfo& target) {
    // The guest check comes first, so a player who is not signed in is not asked to sign in for an
    // opponent who could not be challenged anyway.
    if (target.guest) {
        addDialog(KRPromptDlg::create(KRPromptDlg::kGuestCannotChallenge));
    } else if (!KRIosAndroid::GetInstance()->PXIsAccountLoggin()) {
        addDialog(KRPromptDlg::create(KRPromptDlg::kLoginToChallenge));
    } else {
        addDialog(KRChanllengeInvitation::create(target));
    }
}

void KRRankPanel::clickHelpBtn() { addDialog(KRRankRules::create(myRank)); }

void KRRankPanel::willClose() { sendMsgToParent(0); }

// ---- Touches ----

void KRRankPanel::clickBtnBegan(eng::Node* button) {
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}

void KRRankPanel::clickBtnCancelled(eng::Node*) {}

