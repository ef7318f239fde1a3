#pragma once
// What the main menu and the result screen both ask of the platform.
class TovaEditorBaseLayer;

// Credits are shown up to this value.
constexpr int kMaxCreditShown = 9999;

// The credit balance as shown: at most kMaxCreditShown.
int shownCredit(int credit);

// The platform page a login prompt asked for ("s_openPXEvent"): 0 the user centre, 1 the login
// page, any other value the registration page.
void openPXPage(long page);

// A player picked nearby to be challenged ("Event_CloseLBSByChallenge"): fetches the player's
// record with the wait indicator shown (tag "OtherUserInfo") and, when it comes, opens the
// challenge invitation on `screen`. The wait ends whatever the answer; `screen` is kept alive
// until then.
void invitePlayerFromNearby(TovaEditorBaseLayer* screen, int uid);

// The rank button (shown while ranking is open) and its reward marker "rankBack".
void refreshRankMarkers(TovaEditorBaseLayer* screen);
// The challenge marker "challengeBack": hidden when signed out, else as the user brief says
// when it comes (`screen` is kept alive until then).
void refreshChallengeMarker(TovaEditorBaseLayer* screen);

// The challenge button: the challenge panel when signed in, else the login prompt for
// challenges, at `dialogZOrder` on `screen`.
void openChallengeOrLogin(TovaEditorBaseLayer* screen, int dialogZOrder);
