/*
 * Takes its own copy of the record, fills labels and icons once in init, then lets a repeating
 * timer rewrite the time label alone. The shared state is countdown: the constructor clamps it,
 * flush draws it, and each tick lowers it until the timer removes itself.
 */
#include "social/KRChallengeWait.h"

#include <algorithm>

#include "ads/KRExtensionHelper.h"
#include "app/KRActionPresets.h"
#include "app/KRTrace.h"
#include "platform/KRIosAndroid.h"
#include "social/KRChallengeText.h"

namespace {
void pulse(eng::Node* node) {
    if (!node) return;
    if (eng::Action* action = getOkBtnAction(node)) node->runAction(action);
}

void fetch(eng::Sprite* sprite, const std::string& url) {
    if (sprite && !url.empty()) KRExtensionHelper::getInstance()->fetchIcon(sprite, url);
}
}  // namespace

KRChallengeWait* KRChallengeWait::create(const ChallengeRecordInfo& record) {
    return eng::initAutoreleased(new KRChallengeWait(record));
}

// A negative remaining time starts as 0, so the label opens at zero and the first tick replaces it
// with the time-out text.
KRChallengeWait::KRChallengeWait(const ChallengeRecordInfo& info)
    : KRBaseDlg(kLayoutName), record(info), countdown(std::max(info.remainingTime, 0)) {
    for (const char* key : {kOKBtn, kCloseBtn}) onButton(key, [this] { close(); });
}

bool KRChallengeWait::init() {
    if (!KRBaseDlg::init()) return false;
    KRTrace::emit("dialog", "challenge-wait");
    flush();
    // freshTimeUpdate stops this timer by the same key, so the two uses must stay in step.
    schedule([this](float dt) { freshTimeUpdate(dt); }, challenge::kTickSeconds, challenge::kTimerKey);
    pulse(getBtnByKey(kOKBtn));
    pulse(getSpriteByKey(kOkContent));
    return true;
}

void KRChallengeWait::flush() {
    const UserDetailInfo me = KRIosAndroid::GetInstance()->PXGetMyUserDetailInfo();
    challenge::setInt(getLabelByKey(kMyScore), record.oneselfScore);
    challenge::setInt(getLabelByKey(kPX), record.stake);
    challenge::setText(getLabelByKey(kMyName), challenge::shortName(me.nickname));
    challenge::setText(getLabelByKey(kOtherName), challenge::shortName(record.nickname));
    challenge::setText(getLabelByKey(kManifesto), challenge::manifestoOf(record));
    freshTimeHelper(countdown);
    fetch(getSpriteByKey(kMyIcon), me.avatar);
    fetch(getSpriteByKey(kOtherIcon), record.icon);
}

void KRChallengeWait::freshTimeHelper(int seconds) {
    KRExtensionHelper::getInstance()->freshTime(getLabelByKey(kTime), seconds);
}

void KRChallengeWait::freshTimeUpdate(float) {
    // Starting from 2, the first tick draws 1 and returns; the second reaches 0 and goes on in the
    // same call to the time-out text. A start of 0 skips the decrement, so the count never turns
    // negative.
    if (countdown > 0) {
        --countdown;
        freshTimeHelper(countdown);
    }
    if (countdown > 0) return;
    challenge::setText(getLabelByKey(kTime), challenge::text(challenge::kTimeout));
    unschedule(challenge::kTimerKey);
}

void KRChallengeWait::clickBtnBegan(eng::Node* button) {
    // The OK button already runs the action init gave it, so it gets no press action on top.
    if (!button || button->getName() == kOKBtn) return;
    if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
