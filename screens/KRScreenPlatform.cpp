/*
 * Turns platform answers into what a screen shows: markers, the credit figure, account pages and
 * challenge dialogs. The synchronous questions are answered on the spot, while the user brief and
 * another player's record arrive in callbacks that hold a counted reference to the screen. Nodes
 * are looked up by layout key and may be missing, in which case setShown does nothing. No state is
 * kept between calls, so a caller refreshes the markers again when the login or ranking state may
 * have changed.
 */
#include "screens/KRScreenPlatform.h"

#include <algorithm>

#include "app/TovaGlobal.h"
#include "engine/base/Ref.h"
#include "offers/KRPXLoginOrSignin.h"
#include "platform/KRIosAndroid.h"
#include "screens/KRSocialEntries.h"
#include "ui/TovaEditorBaseLayer.h"

namespace {

constexpr const char* kOtherUserInfoWait = "OtherUserInfo";

}  // namespace

// A balance of 12000 is shown as 9999 and one of 350 as 350. There is no lower bound, so a
// negative value passes through.
int shownCredit(int credit) { return std::min(credit, kMaxCreditShown); }

void openPXPage(long page) {
    KRIosAndroid* platform = KRIosAndroid::GetInstance();
    if (page == 0) platform->PXShowUserCenter();
    else if (page == 1) platform->PXShowLoginLayer();
    else platform->PXShowRegisterLayer();
}

void invitePlayerFromNearby(TovaEditorBaseLayer* screen, int uid) {
    TovaGlobal::dispatchAddWaitReturnEvent(kOtherUserInfoWait);
    eng::RefPtr<TovaEditorBaseLayer> keep(screen);
    KRIosAndroid::GetInstance()->PXAsyncOtherUserInfo(uid, [keep](bool ok, const OtherUserInfo& player) {
        // On failure no dialog opens, but the wait below still ends, so the indicator can't
        // outlast the request.
        if (ok) KRSocialEntries::openChallengeInvitation(keep.get(), player);
        TovaGlobal::dispatchAddHaveReturnEvent(kOtherUserInfoWait);
    });
}

namespace {
void setShown(eng::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}
}  // namespace

void refreshRankMarkers(TovaEditorBaseLayer* screen) {
    KRIosAndroid* platform = KRIosAndroid::GetInstance();
    const bool open = platform->PXIsRankingOpened();
    setShown(screen->getBtnByKey("rankBtn"), open);
    // The reward question is asked only while ranking is open, so the marker can't appear beside a
    // hidden button.
    setShown(screen->getSpriteByKey("rankBack"), open && platform->PXHasUnclaimeRankingReward());
}

void refreshChallengeMarker(TovaEditorBaseLayer* screen) {
    KRIosAndroid* platform = KRIosAndroid::GetInstance();
    if (!platform->PXIsAccountLoggin()) {
        setShown(screen->getSpriteByKey("challengeBack"), false);
        return;
    }
    eng::RefPtr<TovaEditorBaseLayer> self(screen);
    platform->PXAsyncRefreshUserBrief([self](bool ok, const FreshUserBrief& brief) {
        // The lookup happens when the answer comes, not before the request. A failed answer leaves
        // the marker as it was.
        if (ok) setShown(self->getSpriteByKey("challengeBack"), brief.hasChallengeMSG);
    });
}

void openChallengeOrLogin(TovaEditorBaseLayer* screen, int dialogZOrder) {
    if (KRIosAndroid::GetInstance()->PXIsAccountLoggin()) {
        KRSocialEntries::openChallengePanel(screen);
        return;
    }
    if (KRPXLoginOrSignin* prompt = KRPXLoginOrSignin::create(PXLoginToChallenge)) screen->addChild(prompt, dialogZOrder);
}
