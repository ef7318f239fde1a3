/*
 * Calls the entry functions that other screens use to reach the challenge dialogs and share
 * pictures, and checks what each call produces. Dialogs are looked up among the nodes under the
 * screen, while pictures come back as return values and are not added to it. Expected dialogs
 * depend on a record's status and, for status 0, on who sent it.
 */
#include "screens/KRSocialEntries.h"
#include "social/KRChallengeAccept.h"
#include "social/KRChallengePanel.h"
#include "social/KRChallengeResult.h"
#include "social/KRChallengeWait.h"
#include "social/KRChanllengeInvitation.h"
#include "social/KRShareRole.h"
#include "social/KRShareScore.h"
#include "tests/game/social_challenge/ChallengeTestSupport.h"

namespace challengetest {
namespace {

using SocialEntriesTest = ChallengeTest;

TEST_F(SocialEntriesTest, TheChallengePanelOpensAboveTheScreen) {
    KRSocialEntries::openChallengePanel(screen);
    auto* panel = harness.find<KRChallengePanel>(screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), KRSocialEntries::kDialogZOrder);
    EXPECT_TRUE(KRSocialEntries::isChallengePanel(panel));
    // The screen serves as the counterexample, so a check that accepted every node would fail.
    EXPECT_FALSE(KRSocialEntries::isChallengePanel(screen));
}

// A challenge opened from a notice gets the dialog of its state; other states open nothing.
TEST_F(SocialEntriesTest, ARecordFromANoticeOpensTheDialogOfItsState) {
    // Each case lists how many dialogs of each type must be on the screen afterwards; three zeros
    // mean that the call opens nothing.
    struct Case {
        Record record;
        int wait, accept, result;
    };
    for (const Case& c : {Case{{1, 0, true}, 1, 0, 0}, Case{{2, 0, false}, 0, 1, 0}, Case{{3, 1}, 0, 0, 1},
                          Case{{4, 3}, 0, 0, 1}, Case{{5, 7}, 0, 0, 0}}) {
        SCOPED_TRACE(c.record.id);
        KRSocialEntries::openChallengeRecord(screen, recordInfo(c.record));
        int wait = 0, accept = 0, result = 0;
        for (eng::Node* child : screen->getChildren()) {
            // The comparison adds 1 for a match and 0 otherwise, so duplicates would show up as 2.
            wait += dynamic_cast<KRChallengeWait*>(child) != nullptr;
            accept += dynamic_cast<KRChallengeAccept*>(child) != nullptr;
            result += dynamic_cast<KRChallengeResult*>(child) != nullptr;
            // The counters are running totals, so layers are tested only from the first dialog
            // onwards. For status 7 no dialog is counted and this check never runs.
            if (auto* layer = dynamic_cast<TovaEditorBaseLayer*>(child); layer && (wait || accept || result)) {
                EXPECT_TRUE(KRSocialEntries::isChallengeRecordDialog(layer));
            }
        }
        EXPECT_EQ(wait, c.wait);
        EXPECT_EQ(accept, c.accept);
        EXPECT_EQ(result, c.result);
        // Clears the screen so that the next case does not count this one's dialog.
        screen->removeAllChildren();
    }
}

TEST_F(SocialEntriesTest, ANearbyPlayerIsInvitedAndThePicturesAreMade) {
    OtherUserInfo player;
    player.uid = 31;
    player.name = "near";
    // No signIn comes before this: unlike a tap on the panel's strip, the entry opens the
    // invitation without an account.
    KRSocialEntries::openChallengeInvitation(screen, player);
    auto* invitation = harness.find<KRChanllengeInvitation>(screen);
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->getTarget().uid, 31);
    EXPECT_EQ(invitation->getTarget().name, "near");

    // The cast proves which picture type was made. Score and role id differ, 12 and 3, so swapped
    // arguments would be noticed.
    auto* score = dynamic_cast<KRShareScore*>(KRSocialEntries::createShareScore(12, 3));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getScore(), 12);
    EXPECT_EQ(score->getRoleId(), 3);
    auto* role = dynamic_cast<KRShareRole*>(KRSocialEntries::createShareRole(4));
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->getRoleId(), 4);
}

}  // namespace
}  // namespace challengetest
