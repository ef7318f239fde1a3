#pragma once
// Where the main menu, the result screen and the gift panel reach the ranking, the challenges and
// the share pictures of the social subsystem. This file is the one place the social screens are
// plugged in.
#include "platform/KRPlatformRecords.h"

namespace eng {
class Node;
}  // namespace eng

class TovaEditorBaseLayer;

namespace KRSocialEntries {

// Panels and dialogs lie above the screen that opens them.
constexpr int kDialogZOrder = 9999;

// The daily and weekly rank panel, opened on `screen`.
void openRankPanel(TovaEditorBaseLayer* screen);
// The rank panel open on `screen`, or null.
TovaEditorBaseLayer* findRankPanel(TovaEditorBaseLayer* screen);
bool isRankPanel(const TovaEditorBaseLayer* layer);

// The challenge panel (records and opponents), opened on `screen`.
void openChallengePanel(TovaEditorBaseLayer* screen);
bool isChallengePanel(const TovaEditorBaseLayer* layer);

// A challenge opened from a notice: its result when it is finished, otherwise its acceptance.
void openChallengeRecord(TovaEditorBaseLayer* screen, const ChallengeRecordInfo& record);
// The result or the acceptance dialog of a challenge.
bool isChallengeRecordDialog(const TovaEditorBaseLayer* layer);
// Inviting a player found nearby.
void openChallengeInvitation(TovaEditorBaseLayer* screen, const OtherUserInfo& player);
// After a challenge run: waiting for the opponent's run of an invitation.
void openChallengeWait(TovaEditorBaseLayer* screen, const ChallengeRecordInfo& record);
// After a challenge run: the outcome of an accepted challenge.
void openChallengeResult(TovaEditorBaseLayer* screen, const ChallengeRecordInfo& record);

// The pictures that are shared: a run's score with the role that made it, a role just won.
// Null when no picture can be made.
eng::Node* createShareScore(int score, int roleId);
eng::Node* createShareRole(int roleId);

}  // namespace KRSocialEntries
