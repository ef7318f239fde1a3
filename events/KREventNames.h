#pragma once
// Names of the game events sent through KRGameHelper::pushEvent (platform notices and ad
// messages), and the ad messages they carry. The framework's own events are TovaGlobal's.
//
// | event                                 | payload                                          |
// |---------------------------------------|--------------------------------------------------|
// | "Event_LoginStateChanged"             | KRIntValue: the login state                      |
// | "Event_PXCreditChange"                | KRIntValue: the credit balance                   |
// | "Event_ClosePXUserCenter"             | none                                             |
// | "Event_CloseLBSByChallenge"           | KRIntValue                                       |
// | "Event_PXAcceptMission"               | none                                             |
// | "Event_PushReceive"                   | KRVariantValue: key/value map of the push        |
// | "Event_PXDefaultPageAcceptedChallenge"| KRVariantValue: "nCredit", "nRemainingTime"      |
// | "Event_PXDefaultPageInvitedChallenge" | KRVariantValue: "nChallengeId", "nCredit", ...   |
// | "Event_PXShakeFindUser"               | KRStringValue: the text the platform sent        |
// | "Event_ADSBack"                       | KRStringValue: one of the ad messages below      |

constexpr const char* kEventLoginStateChanged = "Event_LoginStateChanged";
constexpr const char* kEventPXCreditChange = "Event_PXCreditChange";
constexpr const char* kEventClosePXUserCenter = "Event_ClosePXUserCenter";
constexpr const char* kEventCloseLBSByChallenge = "Event_CloseLBSByChallenge";
constexpr const char* kEventPXAcceptMission = "Event_PXAcceptMission";
constexpr const char* kEventPushReceive = "Event_PushReceive";
constexpr const char* kEventPXDefaultPageAcceptedChallenge = "Event_PXDefaultPageAcceptedChallenge";
constexpr const char* kEventPXDefaultPageInvitedChallenge = "Event_PXDefaultPageInvitedChallenge";
constexpr const char* kEventPXShakeFindUser = "Event_PXShakeFindUser";
constexpr const char* kEventADSBack = "Event_ADSBack";

// Messages of "Event_ADSBack".
constexpr const char* kAdsReceiveAdmobBanner = "ReceiveAdmobBanner";
constexpr const char* kAdsReceiveAdmobInterstitial = "ReceiveAdmobInterstitial";
constexpr const char* kAdsCloseAdmobInterstitial = "CloseAdmobInterstitial";
constexpr const char* kAdsReceiveAdmobVideo = "ReceiveAdmobVedio";
constexpr const char* kAdsCompletedAdmobVideo = "CompletedAdmobVedio";
constexpr const char* kAdsReadyVungleVideo = "ReadyVungleVedio";
constexpr const char* kAdsCompletedVungleVideo = "CompletedVungleVedio";
// A rewarded video closed before its end, or one that could not play.
constexpr const char* kAdsCloseAdmobVideo = "CloseAdmobVedio";
constexpr const char* kAdsFailedAdmobVideo = "FailedAdmobVedio";
constexpr const char* kAdsCloseVungleVideo = "CloseVungleVedio";
constexpr const char* kAdsFailedVungleVideo = "FailedVungleVedio";
