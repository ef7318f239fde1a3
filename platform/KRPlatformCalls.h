/*
 * Three row lists that produce nothing by themselves: a user passes a macro as X and each row
 * becomes one declaration, definition or table entry. A Request row goes out with its id as the
 * first argument, and the Answer row of the same native name plus Callback brings that id back
 * with an ok flag and, for many kinds, a JSON text. Notice and Ad rows carry no id because no
 * request precedes them. Since every user expands the same rows, changing a row's order of
 * parameters, kind or name changes all of them together, while the Java activity has to be changed
 * by hand to match.
 */
#pragma once
// The platform's calls, written once: every call into the Java activity and every entry point
// the activity calls back. The bridge (platform/jni/), KRAndroidCpp, the facade's answer entries
// and request registries (KRIosAndroid), the ad helper's commands (KRADSHelper), the platform
// fake of the tests and scripts/check-exports.sh are all made from these rows. A new call is one
// row here (and, for a request, its operation on the facade).
//
// Parameters are tagged names (platform/KRCallList.h): Int(id) an int (Java int), Bool(on) a
// bool (Java boolean), Text(key) a text (Java String, UTF-8 on this side).
#include "platform/KRCallList.h"

// ---- Calls into Java ---------------------------------------------------------------------------
// X(kind, native name, Java method, JNI signature, parameters). Kinds: Void, Bool, Int, Text (the
// Java result), Request (a void Java method whose first argument is the request id; natively it
// returns whether Java took it). Every method is an instance method of the activity; the bridge
// checks each signature against the parameters and the kind as it compiles. The free function
// doing the JNI work is Jni<native name>; KRAndroidCpp's method of the native name forwards to it.
#define KR_PLATFORM_CALLS(X)                                                                                  \
    X(Text, PXGetVersionString, "PXVersionSting", "()Ljava/lang/String;", ())                                 \
    X(Void, PXOnGameLoaded, "PXOnGameLoaded", "()V", ())                                                      \
    X(Void, PXShowUserCenter, "PXShowUserCenter", "()V", ())                                                  \
    X(Void, PXHideUserCenter, "PXHideUserCenter", "()V", ())                                                  \
    X(Bool, PXIsGuestLoggin, "PXIsGuestLoggin", "()Z", ())                                                    \
    X(Bool, PXIsAccountLoggin, "PXIsAccountLoggin", "()Z", ())                                                \
    X(Void, PXLogOut, "PXLogout", "()V", ())                                                                  \
    X(Void, PXShowLoginLayer, "PXShowLoginLayer", "()V", ())                                                  \
    X(Void, PXHideLoginLayer, "PXHideLoginLayer", "()V", ())                                                  \
    X(Void, PXShowRegisterLayer, "PXShowRegisterLayer", "()V", ())                                            \
    X(Void, PXHideRegisterLayer, "PXHideRegisterLayer", "()V", ())                                            \
    X(Void, PXShowRankList, "PXShowRankList", "()V", ())                                                      \
    X(Void, PXHideRankList, "PXHideRankList", "()V", ())                                                      \
    X(Void, PXShowChallengeBox, "PXShowChallengeBox", "()V", ())                                              \
    X(Void, PXHideChallengeBox, "PXHideChallengeBox", "()V", ())                                              \
    X(Text, PXGetMyUserDetailInfo, "PXGetMyUserDetailInfo", "()Ljava/lang/String;", ())                       \
    X(Request, PXAsyncOtherUserInfo, "PXAsyncOtherUserInfo", "(II)V", (Int(id), Int(uid)))                    \
    X(Int, PXGetCurrentCredit, "PXGetCurrentCredit", "()I", ())                                               \
    X(Request, PXAsyncConsumeCredit, "PXAsyncConsumeCredit", "(IILjava/lang/String;)V",                       \
      (Int(id), Int(amount), Text(reason)))                                                                   \
    X(Request, PXAsyncSetUserKV, "PXAsyncSetUserKV", "(ILjava/lang/String;Ljava/lang/String;)V",              \
      (Int(id), Text(key), Text(value)))                                                                      \
    X(Request, PXAsyncGetUserKV, "PXAsyncGetUserKV", "(ILjava/lang/String;)V", (Int(id), Text(key)))          \
    X(Request, PXAsyncIsUsedFreeRevive, "PXAsyncIsUsedFreeRevive", "(I)V", (Int(id)))                         \
    X(Request, PXAsyncMarkFreeReviveUsed, "PXAsyncMarkFreeReviveUsed", "(I)V", (Int(id)))                     \
    X(Request, PXAsyncRefreshUserBrief, "PXAsyncRefreshUserBrief", "(I)V", (Int(id)))                         \
    X(Bool, PXIsRankingOpened, "PXIsRankingOpened", "()Z", ())                                                \
    X(Request, PXAsyncRankList, "PXAsyncRankList", "(I)V", (Int(id)))                                         \
    X(Bool, PXHasUnclaimeRankingReward, "PXHasUnclaimeRankingReward", "()Z", ())                              \
    X(Request, PXAsyncDrawRankReward, "PXAsyncDrawRankReward", "(I)V", (Int(id)))                             \
    X(Request, PXAsyncGetRankingAward, "PXAsyncGetRankingAward", "(II)V", (Int(id), Int(rank)))               \
    X(Request, PXAsyncGetRankingBetterAward, "PXAsyncGetRankingBetterAward", "(II)V", (Int(id), Int(rank)))   \
    X(Request, PXAsyncTakeAwardsAndGetRankingList, "PXAsyncTakeAwardsAndGetRankingList", "(I)V", (Int(id)))   \
    X(Request, PXAsyncGetChallengeRecordList, "PXAsyncGetChallengeRecordList", "(I)V", (Int(id)))             \
    X(Request, PXAsyncInviteChallenge, "PXAsyncIntiveChallenge", "(IILjava/lang/String;I)V",                  \
      (Int(id), Int(targetUid), Text(manifesto), Int(stake)))                                                 \
    X(Request, PXAsyncAcceptChallenge, "PXAsyncAcceptChallenge", "(II)V", (Int(id), Int(challengeId)))        \
    X(Request, PXAsyncSubmitScore, "PXAsyncSubmitScore", "(II)V", (Int(id), Int(score)))                      \
    X(Int, PXGetCurUserBattleStatus, "PXGetUserBattleStatus", "()I", ())                                      \
    X(Request, PXAsyncGetChallengeRecord, "PXAsyncGetChallengeRecord", "(II)V", (Int(id), Int(challengeId)))  \
    X(Request, PXAsyncGetRecommendedTargets, "PXAsyncGetRecommendedTargets", "(I)V", (Int(id)))               \
    X(Void, PXShowLBSLayer, "PXShowLBSLayer", "(I)V", (Int(page)))                                            \
    X(Void, PXHideLBSLayer, "PXHideLBSLayer", "()V", ())                                                      \
    X(Request, PXShareToSocial, "PXShareToSocial", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", \
      (Int(id), Text(imagePath), Text(content), Text(title)))                                                 \
    X(Request, PXShareToOneSocial, "PXShareToOneSocial",                                                      \
      "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",                         \
      (Int(id), Text(a), Text(b), Text(c), Text(d)))                                                          \
    X(Request, PXSharePicture, "PXSharePicture", "(ILjava/lang/String;Ljava/lang/String;)V",                  \
      (Int(id), Text(channel), Text(imagePath)))                                                              \
    X(Bool, PXIsSocialAppInstall, "PXIsSocialAppInstall", "(Ljava/lang/String;)Z", (Text(app)))               \
    X(Text, PXGetAppURL, "PXGetAppURL", "()Ljava/lang/String;", ())                                           \
    X(Bool, PXIsDevicePushOpened, "PXIsDevicePushOpened", "()Z", ())                                          \
    X(Void, PXSetDevicePushOnOff, "PXSetDevicePushOnOff", "(Z)V", (Bool(on)))                                 \
    X(Void, PXCleanAllPush, "PXCleanAllPush", "()V", ())                                                      \
    X(Void, PXDelayPush, "PXDelayPush", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",          \
      (Text(action), Text(body), Text(when)))                                                                 \
    X(Void, PXRepeatedPush, "PXRepeatedPush", "(Ljava/lang/String;Ljava/lang/String;IIZLjava/lang/String;)V", \
      (Text(action), Text(body), Int(a), Int(b), Bool(flag), Text(extra)))                                    \
    X(Void, PXCancelPush, "PXCancelPush", "(Ljava/lang/String;)V", (Text(key)))                               \
    X(Request, PXAsyncGetRecommendGameList, "PXAsyncGetRecommendGameList", "(II)V", (Int(id), Int(kind)))     \
    X(Void, PXShowRecommendGame, "PXShowRecommendGame", "()V", ())                                            \
    X(Request, PXAsyncGetAD, "PXAsyncGetAD", "(ILjava/lang/String;)V", (Int(id), Text(position)))             \
    X(Void, PXShowAD, "PXShowAD", "(Ljava/lang/String;)V", (Text(position)))                                  \
    X(Void, PXTriggerBattleStart, "PXTriggerBattleStart", "()V", ())                                          \
    X(Void, PXTriggerScoreChange, "PXTriggerScoreChange", "(II)V", (Int(total), Int(added)))                  \
    X(Text, PXGetDeviceID, "PXGetDeviceID", "()Ljava/lang/String;", ())                                       \
    X(Text, PXGetLanguage, "PXGetLanguage", "()Ljava/lang/String;", ())                                       \
    X(Request, PXAsyncGetRemoteTime, "PXAsyncGetRemoteTime", "(I)V", (Int(id)))                               \
    X(Int, PXGetTimeZone, "PXGetTimeZone", "()I", ())                                                         \
    X(Request, PXAsyncLoadURLImage, "PXAsyncLoadURLImage", "(ILjava/lang/String;)V", (Int(id), Text(url)))    \
    X(Void, PXGotoGame, "PXGotoGame", "(I)V", (Int(gameid)))                                                  \
    X(Text, PXGetWriteFilePath, "PXGetWriteFilePath", "()Ljava/lang/String;", ())                             \
    X(Void, EvaluationGame, "EvaluationGame", "()V", ())                                                      \
    X(Void, showTipMessage, "showMsgToast", "(Ljava/lang/String;)V", (Text(text)))

// The ad networks' commands and readiness queries (KRADSHelper has a method of each name).
#define KR_AD_CALLS(X)                                                                                        \
    X(Void, initAdmobBanner, "ADSInitAdmobBanner", "()V", ())                                                 \
    X(Void, admobShowBannerAD, "ADSAdmobShowBanner", "()V", ())                                               \
    X(Void, admobHideBannerAD, "ADSAdmobHideBanner", "()V", ())                                               \
    X(Void, initAdmobInterstitial, "ADSInitAdmobInterstitial", "()V", ())                                     \
    X(Bool, isAdmobInterstitialReady, "ADSIsAdmobInterstitialReady", "()Z", ())                               \
    X(Void, admobShowInterstitial, "ADSAdmobShowInterstitial", "()V", ())                                     \
    X(Void, initAdmobVideo, "ADSInitAdmobVideo", "()V", ())                                                   \
    X(Bool, isAdmobVideoReady, "ADSIsAdmobVideoReady", "()Z", ())                                             \
    X(Void, admobPlayVideo, "ADSAdmobPlayVideo", "()V", ())                                                   \
    X(Void, initVungleVideo, "ADSInitVungle", "()V", ())                                                      \
    X(Bool, isVungleVideoReady, "ADSIsVunleVedioReady", "()Z", ())                                            \
    X(Void, vunglePlayVideo, "ADSVunglePlayVedio", "()V", ())

// Expands the platform rows first and then the ad rows with the same X. Nothing stands between two
// rows, so X has to supply its own semicolon, comma or braces. Each row passes five arguments: the
// parameter list counts as one, because its commas sit inside parentheses, as in (Int(id),
// Int(uid)). A native name has to be unique across both lists, since both feed the Jni functions.
// The quoted Java names are looked up by exact spelling at run time, so "PXVersionSting" or
// "ADSIsVunleVedioReady" can change only together with the Java method; a tidier spelling here
// still compiles, but the lookup fails.
#define KR_CALLS_INTO_JAVA(X) KR_PLATFORM_CALLS(X) KR_AD_CALLS(X)

// ---- Entry points Java calls ---------------------------------------------------------------------
// X(kind, native name, entry point, parameters[, request registry, completion]). The exported
// symbol is KR_JNI_ENTRY(entry point); every entry is void and takes the JNI environment and
// the activity first. KRAndroidCpp's method of the native name takes the values (texts copied,
// booleans true when non-zero) and forwards them: an Answer or a Notice to the facade's
// operation of the same name, an Ad message to the ad helper. An Answer belongs to one kind of
// request: the facade keeps that kind's pending completions (of the given type) in the
// registry named.
#define KR_JNI_ENTRY(entry) Java_com_mintleaf_PocketLeap_AppActivity_##entry
// A row's exported symbol (scripts/check-exports.sh lists them with it).
#define KR_ENTRY_POINT_SYMBOL(kind, name, entry, ...) KR_JNI_ENTRY(entry)

// Answer rows pass six arguments and Notice and Ad rows four, so X needs a variadic tail, as
// KR_ENTRY_POINT_SYMBOL has. The third argument, not the second, makes the exported symbol:
// PXShareToSocialCallback is exported with the ending PXShareToSocialResult, and Java fails to
// link its native method if that spelling differs. A plain JNI symbol does not encode parameter
// types, and these rows hold no signature to check, so order and types have to be kept equal to
// the Java declaration by hand. Answers begin with id and ok; several registries share
// PXDoneCompletion, so the completion type alone does not identify the request.
#define KR_ENTRY_POINTS(X)                                                                                    \
    X(Answer, PXAsyncOtherUserInfoCallback, PXAsyncOtherUserInfoCallBack, (Int(id), Bool(ok), Text(json)),    \
      otherUserInfo_, PXOtherUserInfoCompletion)                                                              \
    X(Answer, PXAsyncConsumeCreditCallback, PXAsyncConsumeCreditCallback, (Int(id), Bool(ok), Text(text)),    \
      consumeCredit_, PXDoneCompletion)                                                                       \
    X(Answer, PXAsyncSetUserKVCallback, PXAsyncSetUserKVCallback, (Int(id), Bool(ok), Text(text)),            \
      setUserKV_, PXTextCompletion)                                                                           \
    X(Answer, PXAsyncGetUserKVCallback, PXAsyncGetUserKVCallback, (Int(id), Bool(ok), Text(text)),            \
      getUserKV_, PXTextCompletion)                                                                           \
    X(Answer, PXAsyncIsUsedFreeReviveCallback, PXAsyncIsUsedFreeReviveCallback,                               \
      (Int(id), Bool(ok), Text(json)), isUsedFreeRevive_, PXFlagCompletion)                                   \
    X(Answer, PXAsyncMarkFreeReviveUsedCallback, PXAsyncMarkFreeReviveUsedCallback,                           \
      (Int(id), Bool(ok), Text(json)), markFreeReviveUsed_, PXFlagCompletion)                                 \
    X(Answer, PXAsyncRefreshUserBriefCallback, PXAsyncRefreshUserBriefCallback,                               \
      (Int(id), Bool(ok), Text(json)), refreshUserBrief_, PXFreshUserBriefCompletion)                         \
    X(Answer, PXAsyncRankListCallback, PXAsyncRankListCallback, (Int(id), Bool(ok), Bool(flag), Text(json)),  \
      rankList_, PXRankListCompletion)                                                                        \
    X(Answer, PXAsyncDrawRankRewardCallback, PXAsyncDrawRankRewardCallback, (Int(id), Bool(ok), Text(json)),  \
      drawRankReward_, PXDrawRankRewardCompletion)                                                            \
    X(Answer, PXAsyncGetRankingAwardCallback, PXAsyncGetRankingAwardCallback,                                 \
      (Int(id), Bool(ok), Text(json)), rankingAward_, PXRankingAwardCompletion)                               \
    X(Answer, PXAsyncGetRankingBetterAwardCallback, PXAsyncGetRankingBetterAwardCallback,                     \
      (Int(id), Bool(ok), Bool(flag), Text(json)), rankingBetterAward_, PXRankingBetterAwardCompletion)       \
    X(Answer, PXAsyncTakeAwardsAndGetRankingListCallback, PXAsyncTakeAwardsAndGetRankingListCallback,         \
      (Int(id), Bool(ok), Text(json)), takeAwardsAndRankingList_, PXAwardAndRankingListCompletion)            \
    X(Answer, PXAsyncGetChallengeRecordListCallback, PXAsyncGetChallengeRecordListCallback,                   \
      (Int(id), Bool(ok), Text(json)), challengeRecordList_, PXChallengeRecordListCompletion)                 \
    X(Answer, PXAsyncInviteChallengeCallback, PXAsyncIntiveChallengeCallback,                                 \
      (Int(id), Bool(ok), Text(json)), inviteChallenge_, PXInviteChallengeCompletion)                         \
    X(Answer, PXAsyncAcceptChallengeCallback, PXAsyncAcceptChallengeCallback,                                 \
      (Int(id), Bool(ok), Text(json)), acceptChallenge_, PXAcceptChallengeCompletion)                         \
    X(Answer, PXAsyncSubmitScoreCallback, PXAsyncSubmitScoreCallback,                                         \
      (Int(id), Bool(ok), Text(json), Int(extra)), submitScore_, PXSubmitScoreCompletion)                     \
    X(Answer, PXAsyncGetChallengeRecordCallback, PXAsyncGetChallengeRecordCallback,                           \
      (Int(id), Bool(ok), Text(json)), challengeRecord_, PXChallengeRecordCompletion)                         \
    X(Answer, PXAsyncGetRecommendedTargetsCallback, PXAsyncGetRecommendedTargetsCallback,                     \
      (Int(id), Bool(ok), Text(json)), recommendedTargets_, PXRecommendedTargetsCompletion)                   \
    X(Answer, PXShareToSocialCallback, PXShareToSocialResult, (Int(id), Bool(ok)), shareToSocial_,            \
      PXDoneCompletion)                                                                                       \
    X(Answer, PXShareToOneSocialCallback, PXShareToOneSocialCallback, (Int(id), Bool(ok)), shareToOneSocial_, \
      PXDoneCompletion)                                                                                       \
    X(Answer, PXSharePictureCallback, PXSharePictureCallback, (Int(id), Bool(ok)), sharePicture_,             \
      PXDoneCompletion)                                                                                       \
    X(Answer, PXAsyncGetRecommendGameListCallback, PXAsyncGetRecommendGameListCallback,                       \
      (Int(id), Bool(ok), Text(json)), recommendGameList_, PXRecommendGameListCompletion)                     \
    X(Answer, PXAsyncGetADCallback, PXAsyncGetADCallback, (Int(id), Bool(ok), Text(json)), getAD_,            \
      PXAdsDataCompletion)                                                                                    \
    X(Answer, PXAsyncLoadURLImageCallback, PXAsyncLoadURLImageCallback,                                       \
      (Int(id), Bool(ok), Text(localPath), Text(url)), loadURLImage_, PXLoadURLImageCompletion)               \
    X(Answer, PXAsyncGetRemoteTimeCallback, PXAsyncGetRemoteTimeCallback, (Int(id), Bool(ok), Text(json)),    \
      remoteTime_, PXRemoteTimeCompletion)                                                                    \
    X(Notice, PXEventCloseUserCenter, PXEventCloseUserCenter, ())                                             \
    X(Notice, PXEventLoginStateChanged, PXEventLoginStateChanged, (Int(state)))                               \
    X(Notice, PXEventCreditChanged, PXEventCreditChanged, (Int(credit)))                                      \
    X(Notice, PXEventCloseLBSByChallenge, PXEventCloseLBSByChallenge, (Int(value)))                           \
    X(Notice, PXEventShakeFindUser, PXEventShakeFindUser, (Text(text)))                                       \
    X(Notice, PXEventDefaultPageAcceptedChallenge, PXEventDefaultPageAcceptedChallenge, (Text(json)))         \
    X(Notice, PXEventDefaultPageInvitedChallenge, PXEventDefaultPageInvitedChallenge, (Text(json)))           \
    X(Notice, PXEventReceivePush, PXEventReceivePush, (Text(type), Text(value)))                              \
    X(Notice, PXEventAcceptMission, PXEventAcceptMission, ())                                                 \
    X(Ad, adsEventBack, ADSEventBack, (Text(message)))
