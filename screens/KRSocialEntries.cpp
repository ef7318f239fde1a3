/*
 * Creates the social panels and dialogs and attaches them to the screen that asked, so callers
 * need none of their headers. Attaching goes through the screen's child list, which is also where
 * findRankPanel looks, so there is no separate record of what is open. The is... functions let a
 * screen recognise a layer by its dynamic type, for example one that sends it a message. A null
 * screen or a failed creation ends quietly without a dialog.
 */
#include "screens/KRSocialEntries.h"

#include "offers/KRGiftPanel.h"

#include "engine/base/Log.h"
#include "social/KRChallengeAccept.h"
#include "social/KRChallengePanel.h"
#include "social/KRChallengeResult.h"
#include "social/KRChallengeWait.h"
#include "social/KRChanllengeInvitation.h"
#include "social/KRRankPanel.h"
#include "social/KRShareRole.h"
#include "social/KRShareScore.h"

namespace KRSocialEntries {

namespace {

// The dialog argument is already created when this runs, so the null check on the screen comes too
// late to prevent the creation. openChallengePanel therefore checks the screen itself first.
void addDialog(TovaEditorBaseLayer* screen, TovaEditorBaseLayer* dialog) {
    if (screen && dialog) screen->addChild(dialog, kDialogZOrder);
}

}  // namespace

void openRankPanel(TovaEditorBaseLayer* screen) {
    if (!screen) return;
    if (KRRankPanel* panel = KRRankPanel::create()) screen->addChild(panel, kDialogZOrder);
}

TovaEditorBaseLayer* findRankPanel(TovaEditorBaseLayer* screen) {
    if (!screen) return nullptr;
    // A panel that is closing can still be a child; skipping it makes it count as gone, so a new
    // one may be opened meanwhile.
    for (eng::Node* child : screen->getChildren())
        if (auto* panel = dynamic_cast<KRRankPanel*>(child); panel && !panel->isClosing()) return panel;
    return nullptr;
}

bool isRankPanel(const TovaEditorBaseLayer* layer) { return dynamic_cast<const KRRankPanel*>(layer) != nullptr; }

void openChallengePanel(TovaEditorBaseLayer* screen) {
    if (screen) addDialog(screen, KRChallengePanel::create());
}

bool isChallengePanel(const TovaEditorBaseLayer* layer) {
    return dynamic_cast<const KRChallengePanel*>(layer) != nullptr;
}

void openChallengeRecord(TovaEditorBaseLayer* screen, const ChallengeRecordInfo& record) {
    if (!screen) return;
    // Status 0 is still open: the challenger gets the waiting dialog, the other player the
    // acceptance. Statuses 1 to 3 share the result dialog, and any other value is logged without
    // opening anything.
    switch (record.status) {
    case 0:
        if (record.challenger) addDialog(screen, KRChallengeWait::create(record));
        else addDialog(screen, KRChallengeAccept::create(record));
        break;
    case 1:
    case 2:
    case 3: addDialog(screen, KRChallengeResult::create(record)); break;
    default: eng::log("challenge %d: status %d cannot be opened", record.challengeId, record.status); break;
    }
}

// Must cover every dialog type that openChallengeRecord can create; a new type there has to be
// added here too.
bool isChallengeRecordDialog(const TovaEditorBaseLayer* layer) {
    return dynamic_cast<const KRChallengeResult*>(layer) || dynamic_cast<const KRChallengeAccept*>(layer) ||
           dynamic_cast<const KRChallengeWait*>(layer);
}

void openChallengeInvitation(TovaEditorBaseLayer* screen, const OtherUserInfo& player) {
    // The invitation dialog takes a ranking entry, so the four fields both records share are
    // copied over; the rest of the target keeps its defaults.
    RankUserInfo target;
    target.uid = player.uid;
    target.name = player.name;
    target.avatar = player.avatar;
    target.gender = player.gender;
    addDialog(screen, KRChanllengeInvitation::create(target));
}

void openChallengeWait(TovaEditorBaseLayer* screen, const ChallengeRecordInfo& record) {
    addDialog(screen, KRChallengeWait::create(record));
}

void openChallengeResult(TovaEditorBaseLayer* screen, const ChallengeRecordInfo& record) {
    addDialog(screen, KRChallengeResult::create(record));
}

eng::Node* createShareScore(int score, int roleId) { return KRShareScore::create(score, roleId); }

eng::Node* createShareRole(int roleId) { return KRShareRole::create(roleId); }

}  // namespace KRSocialEntries

namespace {

// The gift panel shares a role with the picture made here.
[[maybe_unused]] const bool giftShareWired = [] {
    // Runs during static initialisation, with the bool there only to carry the call. The order
    // between source files isn't fixed at that point, so the setter must not rely on another
    // file's dynamically initialised objects.
    KRGiftPanel::setShareRoleMaker(&KRSocialEntries::createShareRole);
    return true;
}();

}  // namespace
