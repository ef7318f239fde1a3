/*
 * Stores the player's progress under separate user-defaults keys, each read with a default, and
 * sends custom events through the director's dispatcher. The gift timer combines a stored count of
 * seconds with the in-memory mark s_beginTime: each reading adds the span since the mark to the
 * count and moves the mark forward. setBeginTime() therefore has to run at launch before the first
 * reading, and setEndTime() saves the point from which the next launch resumes. The challenge
 * values live only in the singleton and are gone when the process ends.
 */
#include "app/TovaGlobal.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/KRRandom.h"
#include "app/KRSaturating.h"
#include "app/TovaKit.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/io/UserDefaults.h"
#include "platform/KRIosAndroid.h"
#include "ui/TovaLanguage.h"

namespace {

// These strings name the saved data itself. Changing one makes its getter fall back to the default
// for existing players, as if nothing had been stored.
constexpr const char* s_goldKey = "s_goldKey";
constexpr const char* s_playNum = "s_playNum";
constexpr const char* s_firstTimePlay = "s_firstTimePlay";
constexpr const char* s_firstTimeOpenRankPanel = "s_firstTimeOpenRankPanel";
constexpr const char* s_firstTimeOpenChallengePanel = "s_firstTimeOpenChallengePanel";
constexpr const char* s_haveOpenNotice = "s_haveOpenNotice";
constexpr const char* s_havePopEvaluateDlg = "s_havePopEvaluateDlg";
constexpr const char* s_haveGetWinChallenge = "s_haveGetWinChallenge";
constexpr const char* s_giftCurIndex = "s_giftCurIndex";
constexpr const char* s_giftTime = "s_giftTime";
constexpr const char* s_endTimeKey = "s_endTimeKey";
constexpr const char* s_giftHavePop = "s_giftHavePop";
constexpr const char* s_randomRole = "s_randomRole";
constexpr const char* s_paperLevel1 = "s_paperLevel1";
constexpr const char* s_paperLevel2 = "s_paperLevel2";
constexpr const char* s_paperLevel3 = "s_paperLevel3";
constexpr const char* s_haveDiscount = "s_haveDiscount";
constexpr const char* s_discountTaskFinish = "s_discountTaskFinish";
constexpr const char* s_discountTaskIndex = "s_discountTaskIndex";
constexpr const char* s_discountRoleIndex = "s_discountRoleIndex";
constexpr const char* s_discountScore = "s_discountScore";
constexpr const char* s_discountTaskBeginOrFinishTime = "s_discountTaskBeginOrFinishTime";

eng::UserDefaults& store() { return eng::UserDefaults::instance(); }

int getInt(const char* key, int def) { return store().getIntegerForKey(key, def); }
void setInt(const char* key, int v) { store().setIntegerForKey(key, v); }
bool getBool(const char* key, bool def) { return store().getBoolForKey(key, def); }
void setBool(const char* key, bool v) { store().setBoolForKey(key, v); }

void dispatch(const char* name, void* userData = nullptr) {
    eng::Director::instance().eventDispatcher().dispatchCustomEvent(name, userData);
}

// Packs the number into the pointer's bits, so listeners must not dereference it. A value of 0
// becomes a null pointer and looks the same as an event sent without data.
void* valueAsUserData(long value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

// "%04d-%02d-%02d %02d:%02d:%02d" of the local time `days` calendar days after now.
std::string noticeDate(const std::tm& now, int days) {
    std::tm t = now;
    // The day may run past the end of the month: 31 January plus 1 gives day 32, which the
    // conversion to clock time and back turns into 1 February.
    t.tm_mday += days;
    // A negative flag leaves it to the conversion to decide whether daylight saving applies on the
    // target day. Keeping today's flag could shift the hour when the change falls in between.
    t.tm_isdst = -1;
    const std::tm local = eng::Clock::localTime(eng::Clock::fromLocalTime(t));
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

}  // namespace

// While this is still 0, a reading of the gift timer would add the whole clock value to the count.
int TovaGlobal::s_beginTime = 0;

// The instance is never deleted, so it stays usable while other static objects are being destroyed
// at exit.
TovaGlobal* TovaGlobal::getInstance() {
    static TovaGlobal* instance = new TovaGlobal();
    return instance;
}

int TovaGlobal::getGold() { return getInt(s_goldKey, 0); }
void TovaGlobal::addGold(int n) { setInt(s_goldKey, saturatingAdd(getGold(), n)); }
// Widened before the sign change, because the negative of the smallest int does not fit in an int.
void TovaGlobal::costGold(int n) { setInt(s_goldKey, saturatingAdd(getGold(), -static_cast<long long>(n))); }

int TovaGlobal::getPlayNum() { return getInt(s_playNum, 0); }
void TovaGlobal::addPlayNum() { setInt(s_playNum, saturatingAdd(getPlayNum(), 1)); }
// The first-time flags default to true, so a fresh install counts as first time. Their setters
// only ever store false.
bool TovaGlobal::isFirtTimePlay() { return getBool(s_firstTimePlay, true); }
void TovaGlobal::setIsnotFirstTimePlay() { setBool(s_firstTimePlay, false); }
bool TovaGlobal::firstTimeOpenRankPanel() { return getBool(s_firstTimeOpenRankPanel, true); }
void TovaGlobal::setNoFirstTimeOpenRankPanel() { setBool(s_firstTimeOpenRankPanel, false); }
bool TovaGlobal::firstTimeOpenChallengePanel() { return getBool(s_firstTimeOpenChallengePanel, true); }
void TovaGlobal::setNoFirstTimeOpenChallengePanel() { setBool(s_firstTimeOpenChallengePanel, false); }

// Notices count as on until the player chooses, but reading this default does not inform the
// platform; only setOpenNotice() does.
bool TovaGlobal::hasOpenNotice() { return getBool(s_haveOpenNotice, true); }
void TovaGlobal::setOpenNotice(bool on) {
    setBool(s_haveOpenNotice, on);
    KRIosAndroid::GetInstance()->PXSetDevicePushOnOff(on);
}

bool TovaGlobal::havePopEvaluateDlg() { return getBool(s_havePopEvaluateDlg, false); }
void TovaGlobal::setHavePopEvaluateDlg() { setBool(s_havePopEvaluateDlg, true); }
std::string TovaGlobal::getHaveGetWinChallenge() { return store().getStringForKey(s_haveGetWinChallenge, ""); }
void TovaGlobal::setHaveGetWinChallenge(const std::string& text) { store().setStringForKey(s_haveGetWinChallenge, text); }

int TovaGlobal::getGiftCurIndex() { return getInt(s_giftCurIndex, 0); }
void TovaGlobal::setGiftCurIndex(int index) { setInt(s_giftCurIndex, index); }

// Despite being a getter, it writes both the count and the mark. With 100 stored, the mark at 1000
// and the clock at 1030, it stores 130 and moves the mark to 1030; a second call in the same
// second adds 0.
int TovaGlobal::getGiftCurTime() {
    // One clock reading serves both the span and the new mark, so no second is lost or counted
    // twice between them.
    const int now = TovaKit::getTime();
    const int total = saturatingAdd(getInt(s_giftTime, 0), static_cast<long long>(now) - s_beginTime);
    s_beginTime = now;
    setInt(s_giftTime, total);
    return total;
}

void TovaGlobal::setGiftCurTime(int seconds) { setInt(s_giftTime, seconds); }

// Time spent away counts towards the gift: with an end time of 5000 and a launch at 5600, the next
// reading adds 600. An end time of 0 means none was stored, so counting starts now.
void TovaGlobal::setBeginTime() {
    const int end = getEndTime();
    s_beginTime = end != 0 ? end : TovaKit::getTime();
}

// The running span is added to the count before the end time is saved. The next launch resumes
// from that end time, so the same seconds are not counted again.
void TovaGlobal::setEndTime() {
    const int total = getGiftCurTime();
    setInt(s_giftTime, total);
    setInt(s_endTimeKey, TovaKit::getTime());
}

int TovaGlobal::getEndTime() { return getInt(s_endTimeKey, 0); }

// Does not check the wait itself, so call it only after getGiftState() reported ready. Seconds
// beyond the wait are dropped, not carried over to the next gift.
void TovaGlobal::getGift() {
    setGiftCurIndex(saturatingAdd(getGiftCurIndex(), 1));
    s_beginTime = TovaKit::getTime();
    setInt(s_giftTime, 0);
}

// Also advances the timer, through getGiftCurTime(). `remaining` is left untouched when the gift
// is ready, so callers must look at `ready` first. With one gift taken and 120 seconds counted,
// 300 - 120 leaves 180.
int TovaGlobal::getGiftState(bool& ready, int& remaining) {
    int i = getGiftCurIndex();
    // The index keeps growing with each gift taken, so values past the table use its last wait, as
    // does a negative one.
    if (i < 0 || i >= 4) i = 3;
    const int elapsed = getGiftCurTime();
    const long long diff = static_cast<long long>(kGiftWaits[i]) - elapsed;
    // A span that crossed a month boundary is negative and makes the gift ready; a gift taken
    // this very second (elapsed 0) is not ready again.
    if (diff <= 0 || elapsed < 0) {
        ready = true;
    } else {
        ready = false;
        remaining = static_cast<int>(diff < 43200 ? diff : 43200);
    }
    return elapsed;
}

bool TovaGlobal::getGiftHavePop() { return getBool(s_giftHavePop, false); }
void TovaGlobal::setGiftHavePop(bool popped) { setBool(s_giftHavePop, popped); }

bool TovaGlobal::isRandomRole() { return getBool(s_randomRole, false); }
void TovaGlobal::setRandomRole(bool on) { setBool(s_randomRole, on); }

bool TovaGlobal::getPaperLevel1() { return getBool(s_paperLevel1, false); }
bool TovaGlobal::getPaperLevel2() { return getBool(s_paperLevel2, false); }
bool TovaGlobal::getPaperLevel3() { return getBool(s_paperLevel3, false); }
void TovaGlobal::setPaperLevel1Finish() { setBool(s_paperLevel1, true); }
void TovaGlobal::setPaperLevel2Finish() { setBool(s_paperLevel2, true); }
void TovaGlobal::setPaperLevel3Finish() { setBool(s_paperLevel3, true); }

bool TovaGlobal::getHaveDiscount() { return getBool(s_haveDiscount, false); }
void TovaGlobal::setHaveDiscount(bool on) { setBool(s_haveDiscount, on); }
bool TovaGlobal::getDiscountTaskFinish() { return getBool(s_discountTaskFinish, false); }
void TovaGlobal::setDiscountTaskFinish(bool finished) { setBool(s_discountTaskFinish, finished); }
int TovaGlobal::getDiscountTaskIndex() { return getInt(s_discountTaskIndex, -1); }
void TovaGlobal::setDiscountTaskIndex(int index) { setInt(s_discountTaskIndex, index); }
// The default is negative, which refreshDiscountTask() takes as no role on offer.
int TovaGlobal::getDiscountRoleIndex() { return getInt(s_discountRoleIndex, -9999); }
void TovaGlobal::setDiscountRoleIndex(int roleId) { setInt(s_discountRoleIndex, roleId); }
int TovaGlobal::getDiscountScore() { return getInt(s_discountScore, 0); }
void TovaGlobal::setDiscountScore(int score) { setInt(s_discountScore, score); }
void TovaGlobal::setDiscountTaskBeginOrFinishTime() { setInt(s_discountTaskBeginOrFinishTime, TovaKit::getTime()); }
// Before any time has been stored this subtracts 0 and returns the full clock value, not a short
// span.
int TovaGlobal::getToDiscountTaskBeginOrFinishTime() {
    return saturatingAdd(TovaKit::getTime(), -static_cast<long long>(getInt(s_discountTaskBeginOrFinishTime, 0)));
}

// Acts only when an offer is running and is for exactly this role. The obtained role is not
// filtered out here, so the buyable list must already leave it out when this is called.
void TovaGlobal::refreshDiscountTask(int roleIndex) {
    const int offered = getDiscountRoleIndex();
    if (!getHaveDiscount() || offered < 0 || offered != roleIndex) return;
    // With no source registered the list is empty, which ends the offer just as having no role
    // left does.
    const std::vector<int> buyable = buyableRoles_ ? buyableRoles_() : std::vector<int>();
    if (!buyable.empty()) {
        setDiscountRoleIndex(buyable[static_cast<size_t>(KRRandomIndex(static_cast<int>(buyable.size())))]);
    } else {
        // Only the offer flag and the role are reset; the task index, score and finished flag keep
        // their values.
        setHaveDiscount(false);
        setDiscountRoleIndex(-1);
    }
}

void TovaGlobal::refreshGift(int /*roleIndex*/) {
    // Nothing stored depends on the offered gift role (see the header); in particular the count
    // of gifts taken is not a role id and is left alone.
}

void TovaGlobal::pushRewardNotification() {
    TovaLanguage* language = TovaLanguage::getInstance();
    const std::string body = language->getStrByKey("rewardBody");
    const std::string action = language->getStrByKey("rewardAction");
    // Read once for both notices, so they fall at the same time of day, one and seven days ahead.
    const std::tm now = eng::Clock::localTime(eng::Clock::now());
    for (int days : {1, 7}) {
        const std::string when = noticeDate(now, days);
        // The action text goes before the body. Both are plain C strings, so swapping them would
        // still compile.
        KRIosAndroid::GetInstance()->PXDelayPush(action.c_str(), body.c_str(), when.c_str());
        eng::log("%s", when.c_str());
    }
}

void TovaGlobal::dispatchWillEnterForegroundEvent() { dispatch(s_willEnterForegroundEvent); }
void TovaGlobal::dispatchChangeRoleEvent() { dispatch(s_changeRoleEvent); }
void TovaGlobal::dispatchReviveEvent(int value) { dispatch(s_reviveEnent, valueAsUserData(value)); }
void TovaGlobal::dispatchOpenPXEvent(long value) { dispatch(s_openPXEvent, valueAsUserData(value)); }
void TovaGlobal::dispatchOpenPXShakeEvent() { dispatch(s_openPXShakeEvent); }
void TovaGlobal::dispatchOpenPXNearEvent() { dispatch(s_openPXNearEvent); }
void TovaGlobal::dispatchOpenRankPanelEvent() { dispatch(s_openRankPanelEvent); }
void TovaGlobal::dispatchOpenChallengePanelEvent() { dispatch(s_openChallengePanelEvent); }
void TovaGlobal::dispatchChallengeEvent() { dispatch(s_challengeEvent); }

// The tag appears only in the log and the event carries no data, so listeners cannot tell which
// request is waiting. A null tag is logged as empty text, since "%s" must not be given null.
void TovaGlobal::dispatchAddWaitReturnEvent(const char* tag) {
    eng::log("-->%s", tag != nullptr ? tag : "");
    dispatch(s_showWaitLayerEvent);
}

void TovaGlobal::dispatchAddHaveReturnEvent(const char* tag) {
    eng::log("<--%s", tag != nullptr ? tag : "");
    dispatch(s_hideWaitLayerEvent);
}

void TovaGlobal::dispatchShowLoadingEvent() { dispatch(s_showLoadingEvent); }
void TovaGlobal::dispatchHideLoadingEvent() { dispatch(s_hideLoadingEvent); }

// Reverses valueAsUserData(): dispatchReviveEvent(3) reads back as 3. Use it only for events that
// carry a number, as a real pointer would come back as its address.
long TovaGlobal::eventValue(const eng::EventCustom* event) {
    if (event == nullptr) return 0;
    return static_cast<long>(reinterpret_cast<intptr_t>(event->getUserData()));
}

int TovaGlobal::getAdRewardGold() { return getInstance()->adRewardGold; }
void TovaGlobal::setAdRewardGold(int gold) { getInstance()->adRewardGold = gold; }
int TovaGlobal::getChallengeId() { return getInstance()->challengeId; }
void TovaGlobal::setChallengeId(int id) { getInstance()->challengeId = id; }
bool TovaGlobal::isInChallenge() { return getInstance()->inChallenge; }
void TovaGlobal::setInChallenge(bool on) { getInstance()->inChallenge = on; }
bool TovaGlobal::isAcceptedChallenge() { return getInstance()->acceptedChallenge; }
void TovaGlobal::setAcceptedChallenge(bool accepted) { getInstance()->acceptedChallenge = accepted; }
// Returns a reference to the stored string, so a caller that keeps it will see later changes made
// by setChallengeIcon().
const std::string& TovaGlobal::getChallengeIcon() { return getInstance()->challengeIcon; }
void TovaGlobal::setChallengeIcon(const std::string& url) { getInstance()->challengeIcon = url; }
int TovaGlobal::getTargetScore() { return getInstance()->targetScore; }
void TovaGlobal::setTargetScore(int score) { getInstance()->targetScore = score; }
