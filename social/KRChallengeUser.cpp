/*
 * Shows one record by hiding each state widget and then revealing those its status calls for. An
 * open challenge also starts a one-second timer that writes the time left back into the row's
 * record, so a dialog opened later gets the current value. A press is first put to the panel, and
 * the button's action runs only if that press was accepted. When time runs out the row stops its
 * timer and tells the panel, which may remove the row during that call.
 */
#include "social/KRChallengeUser.h"

#include <algorithm>

#include "ads/KRExtensionHelper.h"
#include "app/KRActionPresets.h"
#include "social/KRChallengePanel.h"
#include "social/KRChallengeText.h"

using challenge::show;

KRChallengeUser* KRChallengeUser::create(const ChallengeRecordInfo& record) {
    return eng::initAutoreleased(new KRChallengeUser(record));
}

KRChallengeUser::KRChallengeUser(const ChallengeRecordInfo& info)
    : TovaEditorBaseLayer(kLayoutName, PassThrough), record(info) {
    // Only a press the panel let through counts.
    for (const char* key : {kViewBtn, kAcceptBtn})
        onButton(key, [this] {
            if (!pressed || !challengePanel) return;
            // Used up before the dialog opens, so one accepted press opens one dialog.
            pressed = false;
            challengePanel->clickInfo(record);
        });
}

bool KRChallengeUser::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    // The list stacks rows by their height: the layout's, not the screen's.
    setContentSize(eng::Size(desc.width, desc.height));
    // Runs before the panel has set itself on the row, so nothing in it may rely on
    // challengePanel.
    flush();
    return true;
}

void KRChallengeUser::flush() {
    challenge::setText(getLabelByKey(kName), challenge::shortName(record.nickname));
    if (eng::Sprite* icon = getSpriteByKey(kIcon); icon && !record.icon.empty())
        KRExtensionHelper::getInstance()->fetchIcon(icon, record.icon);

    // All state widgets go dark first, so a status below names only what it shows, and an unknown
    // one leaves just the name and icon.
    show(getLabelByKey(kTime), false);
    show(getLabelByKey(kTimeOut), false);
    show(getLabelByKey(kSuccess), false);
    show(getLabelByKey(kFailure), false);
    show(getBtnByKey(kAcceptBtn), false);
    show(getBtnByKey(kViewBtn), false);
    show(getSpriteByKey(kWaiting), false);
    show(getSpriteByKey(kView), false);
    show(getSpriteByKey(kAccept), false);
    show(getSpriteByKey(kNew), false);

    auto showView = [this] {
        show(getSpriteByKey(kView), true);
        show(getBtnByKey(kViewBtn), true);
    };
    // Finished states differ in label, text and background but share the view button; a time-out
    // uses the same background as a loss.
    auto showResult = [this, &showView](const char* key, const char* textKey, const char* background) {
        eng::Label* label = getLabelByKey(key);
        show(label, true);
        challenge::setText(label, challenge::text(textKey));
        if (eng::Sprite* bg = getSpriteByKey(kTextBg)) bg->setSpriteFrame(background);
        showView();
    };
    switch (record.status) {
    case 0:
        show(getLabelByKey(kTime), true);
        // A challenge the player sent can only be viewed; a received one gets the accept button
        // and the new mark.
        if (record.challenger) {
            showView();
        } else {
            show(getSpriteByKey(kAccept), true);
            show(getBtnByKey(kAcceptBtn), true);
            show(getSpriteByKey(kNew), true);
        }
        startCountdown();
        break;
    case 1: showResult(kSuccess, kWinText, kWinBg); break;
    case 2: showResult(kFailure, kLoseText, kLoseBg); break;
    case 3: showResult(kTimeOut, challenge::kTimeout, kLoseBg); break;
    default: break;
    }
}

void KRChallengeUser::startCountdown() {
    // A negative time counts as zero. The row then shows zero until the first tick, a second
    // later, ends the countdown.
    countdown = std::max(record.remainingTime, 0);
    freshTimeHelper(countdown);
    schedule([this](float dt) { freshTimeUpdate(dt); }, challenge::kTickSeconds, challenge::kTimerKey);
}

void KRChallengeUser::freshTimeHelper(int seconds) {
    KRExtensionHelper::getInstance()->freshTime(getLabelByKey(kTime), seconds);
}

void KRChallengeUser::freshTimeUpdate(float) {
    // The guard keeps a countdown that started at zero from going negative.
    if (countdown > 0) {
        --countdown;
        // A dialog opened from this row later starts from the time left now.
        record.remainingTime = countdown;
        freshTimeHelper(countdown);
    }
    // The tick that reaches zero goes on to the end: from 2, the first tick leaves 1 and returns,
    // the second leaves 0 and falls through.
    if (countdown > 0) return;
    challenge::setText(getLabelByKey(kTime), challenge::text(challenge::kTimeout));
    // Stopped before the panel is told, so the end is reported once.
    unschedule(challenge::kTimerKey);
    eng::RefPtr<KRChallengeUser> keep(this);  // a reload takes this row out of the list
    if (challengePanel) challengePanel->countdownEnded();
}

void KRChallengeUser::clickBtnBegan(eng::Node* button) {
    // Cleared first, so a press that is refused or has no panel can't reuse an earlier acceptance.
    pressed = false;
    if (!challengePanel || !button) return;
    // The panel checks where the touch began before getCanMove is read, so the answer belongs to
    // this press. A refused one gets no press animation either.
    challengePanel->checkIsInMoveArea(touchStart);
    pressed = challengePanel->getCanMove();
    if (pressed)
        if (eng::Action* press = getPXBtnTouchAction(button)) button->runAction(press);
}
