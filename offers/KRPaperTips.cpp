/*
 * Chooses one offer card at a time and keeps the score task and its discount going across cards
 * and processes. Constructing a card adds the last run's score to a shared count; init then runs
 * flush, which hides the old card, tries the offers in order of priority and falls back to random
 * draws. The task and the discount share one saved start time, and a repeating tick counts the
 * shown one down and chooses again at its end. The shared count and process state outlive the
 * single card, while saved values let a later process resume.
 */
#include "offers/KRPaperTips.h"

#include <cstdlib>
#include <vector>

#include "events/KREventNames.h"
#include "app/KRGlobal.h"
#include "app/KRSaturating.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "app/TovaKit.h"
#include "ads/KRExtensionHelper.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "offers/KRDiscountTask.h"
#include "platform/KRIosAndroid.h"
#include "roles/TovaRole.h"
#include "events/KREventPayloads.h"
#include "offers/KRCardScreen.h"
#include "ui/TovaLanguage.h"

namespace {

// A uniform draw in [0, 1) from the process's generator.
double drawUnit() { return double(lrand48()) / 2147483648.0; }

// With count 4, a draw of 0.6 gives int(2.4) = 2. The count must be positive, since 0 would give
// -1.
int drawIndex(int count) {
    const int index = int(drawUnit() * count);
    return index < count ? index : count - 1;
}

constexpr float kIconSize = 70.f;

}  // namespace

int KRPaperTips::s_scoreCount = 0;
int KRPaperTips::s_PXAndGoldDiscountRoleIndex = 0;

KRPaperTips::ProcessState& KRPaperTips::processState() {
    static ProcessState state;
    return state;
}

void KRPaperTips::resetProcessState() {
    processState() = ProcessState();
    s_scoreCount = 0;
    s_PXAndGoldDiscountRoleIndex = 0;
}

KRPaperTips* KRPaperTips::create(KRCardScreen* screen) { return eng::makeAutoreleased<KRPaperTips>(screen); }

KRPaperTips::KRPaperTips() : TovaEditorBaseLayer(kLayoutName, PassThrough) {
    // Counted before init chooses a card, so a task completed by this run turns into the discount
    // at once.
    s_scoreCount = saturatingAdd(s_scoreCount, KRGlobal::getGameScore());
}

bool KRPaperTips::init(KRCardScreen* screen) {
    // Set before flush, which tells the screen whether to show or hide its tip card.
    resultUI = screen;
    if (!TovaEditorBaseLayer::init()) return false;
    flush();
    listeners.add(kEventADSBack, [this](eng::EventCustom* event) { onVideoMessage(textPayload(event)); });
    return true;
}

void KRPaperTips::removeListenEvent() { listeners.removeAll(); }

void KRPaperTips::onExit() {
    // The screen goes with the card: an answer that arrives later only keeps the state.
    resultUI = nullptr;
    TovaEditorBaseLayer::onExit();
}

// ---- Choosing ----

void KRPaperTips::flush() {
    // The argument is not read; it only selects the overload that makes the choice.
    const bool shown = flush(0);
    setVisible(shown);
    if (!resultUI) return;
    // Only one card lies on the screen at a time.
    if (shown) resultUI->hidePaperTips2();
    else resultUI->showPaperTips2();
}

bool KRPaperTips::flush(int) {
    // Stops the countdown of the previous card; showTask and showPXAndGoldDiscount start it again
    // when needed.
    unschedule(kTickKey);
    hideCards();
    KRIosAndroid* platform = KRIosAndroid::GetInstance();
    // First stage: a player who is not logged in gets the video card when one is due, otherwise
    // the login card, so this stage never leaves the place to the tip card.
    if (!platform->PXIsAccountLoggin() && !TovaGlobal::getPaperLevel1()) {
        if (!showAD()) showLogin();
        return true;
    }
    TovaGlobal::setPaperLevel1Finish();
    const bool shakeOwned = TovaRole::haveGetShakeRole();
    const bool challengeOwned = TovaRole::haveGetChallengeRole();
    if (!(shakeOwned && challengeOwned) && !TovaGlobal::getPaperLevel2()) {
        // The order is the priority, and || stops at the first card shown. This matters because
        // showAD restarts its waiting time when it shows a card.
        if (showDiscount() || showShare() || showAD()) return true;
        const double r = drawUnit();
        if (!shakeOwned && !challengeOwned) {
            // Three bands of 1/7 each: r = 0.2 lies between 1/7 and 2/7 and shows the challenge
            // card. From 3/7 up nothing is shown and the tip card takes the place.
            if (r < 1.0 / 7) showShake();
            else if (r < 2.0 / 7) showChallenge();
            else if (r < 3.0 / 7) showNear();
            else return false;
            return true;
        }
        // Both roles owned was ruled out above, so here the shake role is the one still lacking.
        if (challengeOwned) {
            if (r < 1.0 / 6) showShake();
            else if (r < 1.0 / 3) showNear();
            else return false;
            return true;
        }
        if (r < 1.0 / 6) {
            showChallenge();
            return true;
        }
        if (r < 1.0 / 3) {
            showNear();
            return true;
        }
    }
    TovaGlobal::setPaperLevel2Finish();
    if (showDiscount() || showShare() || showAD() || showRate()) return true;
    const double r = drawUnit();
    // A tenth of the draws shows the nearby card, a tenth the recommended game, and the other
    // eight tenths leave the place to the tip card.
    if (r < 0.1) showNear();
    else if (r < 0.2) showMoreGame();
    else return false;
    return true;
}

void KRPaperTips::flushTemp() {
    if (!cardVisible("discount") && !cardVisible("task")) return;
    // Takes over the saved state: a task or discount still saved keeps its role, otherwise the
    // process is set back to having no task, so showDiscount may start a new one.
    if (TovaGlobal::getHaveDiscount()) {
        s_PXAndGoldDiscountRoleIndex = TovaGlobal::getDiscountRoleIndex();
    } else {
        s_PXAndGoldDiscountRoleIndex = -1;
        processState().currentTask = -1;
    }
    flush();
}

// ---- The task and the discount ----

void KRPaperTips::clearSavedTask() {
    // Clears the saved values only. The task index in the process state stays, and a caller that
    // wants it gone resets it itself.
    TovaGlobal::setHaveDiscount(false);
    TovaGlobal::setDiscountTaskFinish(false);
    TovaGlobal::setDiscountScore(0);
}

void KRPaperTips::startDiscount() {
    remaining = float(kDiscountSeconds);
    TovaGlobal::setDiscountTaskFinish(true);
    // The same stored time served as the start of the task. From here elapsed time counts from the
    // start of the discount, which the finish flag tells the readers.
    TovaGlobal::setDiscountTaskBeginOrFinishTime();
    showPXAndGoldDiscount();
}

// Runs once per process, guarded by restorePending, because it adds the saved score to the count
// of this process.
bool KRPaperTips::restoreSavedTask() {
    if (!TovaGlobal::getHaveDiscount()) return false;
    const int index = TovaGlobal::getDiscountTaskIndex();
    const int roleId = TovaGlobal::getDiscountRoleIndex();
    const KRDiscountTask* task = discountTaskAt(index);
    const int elapsed = TovaGlobal::getToDiscountTaskBeginOrFinishTime();
    // A stored task that names no task or no role cannot be shown: it is dropped.
    if (!task || !TovaRole::getRoleInfo(roleId)) {
        eng::log("saved task %d for role %d dropped", index, roleId);
        clearSavedTask();
        return false;
    }
    if (!TovaGlobal::getDiscountTaskFinish()) {
        if (elapsed <= task->timeLimit) {
            processState().currentTask = index;
            s_PXAndGoldDiscountRoleIndex = roleId;
            // With 300 saved and 50 from this process's runs the sum is 350. It becomes both the
            // running count and the saved score, so restoring again would count the same points
            // twice.
            const int reached = saturatingAdd(TovaGlobal::getDiscountScore(), s_scoreCount);
            if (reached < task->score) {
                s_scoreCount = reached;
                TovaGlobal::setDiscountScore(s_scoreCount);
                remaining = float(task->timeLimit - elapsed);
                showTask();
            } else {
                // The last run completed the saved task, so the discount begins now with its full
                // time.
                startDiscount();
            }
            return true;
        }
    } else if (elapsed <= kDiscountSeconds) {
        processState().currentTask = index;
        s_PXAndGoldDiscountRoleIndex = roleId;
        // The discount kept running while the game was closed; only the rest of it is left.
        remaining = float(kDiscountSeconds - elapsed);
        showPXAndGoldDiscount();
        return true;
    }
    clearSavedTask();
    return false;
}

bool KRPaperTips::startTask() {
    const std::vector<int> buyable = TovaRole::haveGoldPXCanBuyRole();
    if (buyable.empty()) {
        // No role is left to offer, so later calls return at once instead of searching again.
        processState().discountClosed = true;
        return false;
    }
    // Runs played before the task was offered do not count towards it.
    s_scoreCount = 0;
    s_PXAndGoldDiscountRoleIndex = buyable[size_t(drawIndex(int(buyable.size())))];
    const KRDiscountTask& task = kDiscountTasks[drawIndex(kDiscountTaskCount)];
    processState().currentTask = task.index;
    remaining = float(task.timeLimit);
    // The whole task is saved right away, so the next process can restore it even if no other card
    // is made in this one.
    TovaGlobal::setHaveDiscount(true);
    TovaGlobal::setDiscountTaskFinish(false);
    TovaGlobal::setDiscountTaskIndex(task.index);
    TovaGlobal::setDiscountRoleIndex(s_PXAndGoldDiscountRoleIndex);
    TovaGlobal::setDiscountScore(0);
    TovaGlobal::setDiscountTaskBeginOrFinishTime();
    showTask();
    return true;
}

bool KRPaperTips::showDiscount() {
    ProcessState& state = processState();
    if (state.discountClosed) return false;
    if (state.restorePending) {
        // Cleared before the attempt, so a failed restore is not repeated.
        state.restorePending = false;
        if (restoreSavedTask()) return true;
    }
    const int now = TovaKit::getTime();
    if (state.firstCheckTime == 0) state.firstCheckTime = now;
    if (state.currentTask < 0) {
        // With the first check at 1000, calls up to 1119 show nothing and one at 1120 starts a
        // task.
        if (now - state.firstCheckTime < kFirstTaskDelay) return false;
        return startTask();
    }
    const KRDiscountTask* task = discountTaskAt(state.currentTask);
    const int elapsed = TovaGlobal::getToDiscountTaskBeginOrFinishTime();
    if (task && TovaGlobal::getHaveDiscount()) {
        if (!TovaGlobal::getDiscountTaskFinish()) {
            if (elapsed < task->timeLimit) {
                // The count already includes the last run. Below the goal it is saved as progress
                // and the task card returns with the time left; at or above the goal the discount
                // starts.
                if (s_scoreCount < task->score) {
                    remaining = float(task->timeLimit - elapsed);
                    TovaGlobal::setDiscountScore(s_scoreCount);
                    showTask();
                } else {
                    startDiscount();
                }
                return true;
            }
        } else if (elapsed < kDiscountSeconds) {
            remaining = float(kDiscountSeconds - elapsed);
            showPXAndGoldDiscount();
            return true;
        }
    }
    // Over: the task of this process stays set, so no new one starts before the process ends.
    clearSavedTask();
    return false;
}

// ---- Cards ----

void KRPaperTips::hideCards() {
    // Hides the whole set before a choice, which keeps at most one card visible; shownCard relies
    // on this when it returns the first visible key.
    for (const char* key : kCards)
        if (eng::Node* card = getLayerByKey(key)) card->setVisible(false);
}

eng::Node* KRPaperTips::showCard(const char* key) {
    eng::Node* card = getLayerByKey(key);
    if (card) card->setVisible(true);
    return card;
}

bool KRPaperTips::cardVisible(const char* key) const {
    const eng::Node* card = getLayerByKey(key);
    return card && card->isVisible();
}

std::string KRPaperTips::shownCard() const {
    // A layer hidden as a whole reports no card, so a tap on it finds nothing to carry out.
    if (!isVisible()) return {};
    for (const char* key : kCards)
        if (cardVisible(key)) return key;
    return {};
}

void KRPaperTips::placeRole(const char* placeholderKey) {
    const RoleInfo* role = TovaRole::getRoleInfo(s_PXAndGoldDiscountRoleIndex);
    // Copied because the price labels and the purchase read it later; an unknown role leaves a
    // default record.
    roleInfo = role ? *role : RoleInfo();
    eng::Armature* placeholder = getArmatureByKey(placeholderKey);
    if (!placeholder || !placeholder->getParent()) return;
    placeholder->setVisible(false);
    // This runs each time the card is shown, so the figure placed earlier is removed before a new
    // one is added.
    eng::Node* parent = placeholder->getParent();
    while (parent->getChildByTag(kRoleTag)) parent->removeChildByTag(kRoleTag);
    if (!role) return;
    eng::Armature* armature = eng::Armature::create(role->armature);
    if (!armature) return;
    armature->setPosition(placeholder->getPosition());
    armature->setTag(kRoleTag);
    // The placeholder only marks the spot: the new figure takes its position, parent and drawing
    // order.
    parent->addChild(armature, placeholder->getLocalZOrder());
    armature->getAnimation()->play(kIdleMovement, -1, 1);
}

void KRPaperTips::writeTime(const char* minutesKey, const char* secondsKey) {
    const KRCountdownText text = countdownText(remaining);
    if (eng::Label* label = getLabelByKey(minutesKey)) label->setString(text.minutes);
    if (eng::Label* label = getLabelByKey(secondsKey)) label->setString(text.seconds);
}

// Callers set the current task, its role and the remaining seconds first, since the card is filled
// from them.
void KRPaperTips::showTask() {
    showCard("task");
    placeRole("taskRole");
    TovaLanguage* texts = TovaLanguage::getInstance();
    const KRDiscountTask* task = discountTaskAt(processState().currentTask);
    const int score = task ? task->score : 0;
    if (eng::Label* label = getLabelByKey("task1"))
        label->setString(KRExtensionHelper::formatInts(texts->getStrByKey("task1"), {score}));
    if (eng::Label* label = getLabelByKey("task2")) label->setString(texts->getStrByKey("task2"));
    if (eng::Label* label = getLabelByKey("task3"))
        label->setString(KRExtensionHelper::formatInts(texts->getStrByKey("task3"), {s_scoreCount}));
    writeTime("taskTime1", "taskTime2");
    schedule([this](float dt) { tick(dt); }, kTickInterval, kTickKey);
}

void KRPaperTips::showPXAndGoldDiscount() {
    showCard("discount");
    placeRole("discountRole");
    if (eng::Label* label = getLabelByKey("discountOriginPrice")) label->setString(std::to_string(roleInfo.price));
    if (eng::Label* label = getLabelByKey("discountCurPrice"))
        label->setString(std::to_string(discountPrice(roleInfo.price)));
    if (eng::Sprite* icon = getSpriteByKey("discountIcon"))
        icon->setSpriteFrame(roleInfo.target == RoleTarget::PXCredits ? "PX.png" : "gold.png");
    writeTime("discountTime1", "discountTime2");
    schedule([this](float dt) { tick(dt); }, kTickInterval, kTickKey);
}

bool KRPaperTips::showAD() {
    ProcessState& state = processState();
    const int now = TovaKit::getTime();
    // The first call starts the waiting time, so with a positive gap it shows no video card.
    if (state.lastVideoTime == 0) state.lastVideoTime = now;
    const float gap = ParamHelper::getInstance()->getValueByKey("s_showADGold");
    // With a gap of 60 and the last card at 1000, a call at 1030 declines and one at 1060 shows
    // the card. If the clock was set back, the card is shown and the time is taken anew, rather
    // than waiting for the old time to return.
    if (now >= state.lastVideoTime && float(now - state.lastVideoTime) < gap) return false;
    state.lastVideoTime = now;
    showCard("video");
    return true;
}

bool KRPaperTips::showShare() {
    const int best = KRGlobal::getUserBestScore();
    // With a best score of 1000, a run of 900 offers sharing and one of 899 does not. Without a
    // best score there is nothing to share.
    if (best == 0 || KRGlobal::getGameScore() < 0.9 * best) return false;
    showCard("share");
    return true;
}

bool KRPaperTips::showRate() {
    if (TovaGlobal::havePopEvaluateDlg()) return false;
    // Marked when the card is shown, not when it is tapped, so ignoring it also uses up the offer.
    TovaGlobal::setHavePopEvaluateDlg();
    showCard("rate");
    return true;
}

void KRPaperTips::showLogin() { showCard("login"); }
void KRPaperTips::showShake() { showCard("shake"); }
void KRPaperTips::showNear() { showCard("near"); }
void KRPaperTips::showChallenge() { showCard("challenge"); }

void KRPaperTips::showMoreGame() {
    showCard("moreGame");
    eng::RefPtr<KRPaperTips> self(this);  // until the answer
    KRIosAndroid::GetInstance()->PXAsyncGetRecommendGameList(
        1, [self](bool ok, const std::vector<RecommendGame>& games) { self->onRecommendGames(ok, games); });
}

void KRPaperTips::onRecommendGames(bool ok, const std::vector<RecommendGame>& games) {
    // One game was asked for; a failed answer or another number of games leaves the card without
    // an icon.
    if (!ok || games.size() != 1) return;
    eng::Sprite* anchor = getSpriteByKey("moreGameIcon");
    if (!anchor || !anchor->getParent()) return;
    eng::Sprite* icon = eng::Sprite::create();
    if (!icon) return;
    icon->setContentSize(eng::Size(kIconSize, kIconSize));
    const eng::Size size = anchor->getContentSize();
    // For an anchor of 100 by 100 the offset is (70 - 50, 35 - 50) = (20, -15) from its position.
    icon->setPosition(anchor->getPosition() + eng::Vec2(kIconSize - size.width / 2, 35.f - size.height / 2));
    anchor->getParent()->addChild(icon, anchor->getLocalZOrder() + 1);
    gameId = games.front().gameid;
    KRExtensionHelper::getInstance()->fetchIcon(icon, games.front().icon);
}

void KRPaperTips::tick(float dt) {
    remaining -= dt;
    // Exactly zero is still shown. Below it the card is chosen again from the stored time, which
    // may start the discount's end or, if whole seconds remain there, show the same card once
    // more.
    if (remaining < 0.f) {
        unschedule(kTickKey);
        flush();
        return;
    }
    if (cardVisible("task")) writeTime("taskTime1", "taskTime2");
    else if (cardVisible("discount")) writeTime("discountTime1", "discountTime2");
}
