// The result screen's follow-ups: the score submission and its answer, the pop-up choice and the
// platform's advertisement panels.
#include "ads/KRAD1.h"
#include "ads/KRAD2.h"
#include "app/KRGlobal.h"
#include "app/TovaGlobal.h"
#include "app/TovaKit.h"
#include "engine/base/Log.h"
#include "offers/KRPXLoginOrSignin2.h"
#include "offers/KRPXLoginOrSignin3.h"
#include "offers/KRPromptDlg.h"
#include "platform/KRIosAndroid.h"
#include "screens/KRResultUI.h"
#include "screens/KRSocialEntries.h"

namespace {

KRIosAndroid* platform() { return KRIosAndroid::GetInstance(); }

// Clears the whole challenge state together: the id, the running flag and the accepted flag. A
// leftover id would make the next kind 0 answer look like the end of a challenge run, since
// onScoreSubmitted tests just the id.
void forgetChallenge() {
    TovaGlobal::setChallengeId(0);
    TovaGlobal::setInChallenge(false);
    TovaGlobal::setAcceptedChallenge(false);
}

}  // namespace

// Opens the wait that onScoreSubmitted ends, either itself or through followChallenge. A new path
// through the answer must end it exactly once as well. The captured reference keeps the screen
// alive until the platform answers, even if the player has left it.
void KRResultUI::commitGameScore() {
    KRGlobal::saveUserScore();
    TovaGlobal::dispatchAddWaitReturnEvent(kCommitWait);
    eng::RefPtr<KRResultUI> self(this);
    platform()->PXAsyncSubmitScore(KRGlobal::getGameScore(), [self](bool ok, const SubmitScoreInfo& info, int kind) {
        self->onScoreSubmitted(ok, info, kind);
    });
}

void KRResultUI::onScoreSubmitted(bool ok, const SubmitScoreInfo& info, int kind) {
    eng::log("%s", "<--commitGameScore0");
    if (ok && kind == 0) {
        eng::Sprite* rankButton = getBtnByKey("rankBtn");
        // A rank button still hidden while the platform reports ranking open means ranking opened
        // during this screen. Setting popupShown here also stops showPopupWindow from adding a
        // login prompt on top of the notice.
        if (rankButton && !rankButton->isVisible() && platform()->PXIsRankingOpened() && !popupShown) {
            popupShown = true;
            rankButton->setVisible(true);
            if (KRPromptDlg* notice = KRPromptDlg::create(KRPromptDlg::kInterChallenge)) addChild(notice, kDialogZOrder);
        }
        // The id is read before it is cleared, because followChallenge still needs it to fetch the
        // record.
        const int pending = TovaGlobal::getChallengeId();
        TovaGlobal::setChallengeId(0);
        TovaGlobal::setInChallenge(false);
        if (pending != 0) {
            followChallenge(pending, KRSocialEntries::openChallengeWait);
            return;
        }
    } else if (ok && kind == 1) {
        // Here the id comes from the answer, not from the stored state, which followChallenge
        // clears afterwards.
        followChallenge(info.challengeId, KRSocialEntries::openChallengeResult);
        return;
    }
    showPopupWindow();
    TovaGlobal::dispatchAddHaveReturnEvent(kCommitWait);
}

void KRResultUI::followChallenge(int challengeId,
                                 void (*open)(TovaEditorBaseLayer*, const ChallengeRecordInfo&)) {
    eng::RefPtr<KRResultUI> self(this);
    platform()->PXAsyncGetChallengeRecord(challengeId, [self, open](bool ok, const ChallengeRecordInfo& record) {
        // A failed answer skips just the dialog; the challenge is still forgotten and the wait
        // still ended.
        if (ok) open(self.get(), record);
        forgetChallenge();
        self->showAD();
        TovaGlobal::dispatchAddHaveReturnEvent(kCommitWait);
    });
}

void KRResultUI::showPopupWindow() {
    if (showAD() != 0) return;
    if (platform()->PXIsAccountLoggin()) return;
    if (TovaGlobal::getPaperLevel1()) return;
    ProcessState& state = processState();
    // The count rises before the test, so guests are asked on counts 3, 6, 9. If another pop-up is
    // up at count 3, that turn is lost and the next chance is count 6. Screens that asked for an
    // advertisement, or whose player is signed in, return earlier and don't count.
    ++state.resultCount;
    if (state.resultCount % kPromptEvery != 0 || popupShown) return;
    popupShown = true;
    eng::Node* prompt = state.promptVariant2 ? static_cast<eng::Node*>(KRPXLoginOrSignin2::create())
                                             : static_cast<eng::Node*>(KRPXLoginOrSignin3::create());
    if (prompt) addChild(prompt, kDialogZOrder);
    state.promptVariant2 = !state.promptVariant2;
}

int KRResultUI::showAD() {
    ProcessState& state = processState();
    const int now = TovaKit::getTime();
    // The first call starts the clock, so its difference is 0 and no advertisement follows. Later
    // a gap of 239 seconds still returns 0, and 240 passes.
    if (state.lastPlatformAdTime == 0) state.lastPlatformAdTime = now;
    if (!TovaGlobal::getPaperLevel2() || now - state.lastPlatformAdTime <= kPlatformAdGap) return 0;
    state.lastPlatformAdTime = now;
    eng::RefPtr<KRResultUI> self(this);
    if (state.nextAdIsPlatformSlot) {
        platform()->PXAsyncGetAD("platform1", [self](bool ok, const PXAdsData& data) {
            if (!ok) return;
            if (KRAD2* panel = KRAD2::create(data)) self->addChild(panel, kDialogZOrder);
        });
    } else {
        platform()->PXAsyncGetAD("game1", [self](bool ok, const PXAdsData& data) {
            if (!ok) return;
            if (KRAD1* panel = KRAD1::create(data)) self->addChild(panel, kDialogZOrder);
        });
    }
    // The slot alternates and the clock restarts on the request, not on the answer, so a failed
    // fetch uses up its turn.
    state.nextAdIsPlatformSlot = !state.nextAdIsPlatformSlot;
    return 1;
}
