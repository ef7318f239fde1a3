// The native methods of the Java activity. Each copies its strings (a null String is the empty
// text) and flags (any non-zero value is true) and hands them to the bridge, which forwards to
// the platform facade or the ad helper; the work itself happens on the game thread.
#include <jni.h>

#include <string>

#include "engine/jni/Jni.h"
#include "platform/KRAndroidCpp.h"

namespace {
std::string copyText(JNIEnv* env, jstring s) { return eng::Jni::jstringToStd(env, s); }
bool isTrue(jboolean b) { return b != JNI_FALSE; }
KRAndroidCpp& bridge() { return *KRAndroidCpp::toIns(); }
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncOtherUserInfoCallBack(JNIEnv* env, jobject,
                                                                                             jint id, jboolean ok,
                                                                                             jstring json) {
    bridge().PXAsyncOtherUserInfoCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncConsumeCreditCallback(JNIEnv* env, jobject,
                                                                                             jint id, jboolean ok,
                                                                                             jstring text) {
    bridge().PXAsyncConsumeCreditCallback(id, isTrue(ok), copyText(env, text));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncSetUserKVCallback(JNIEnv* env, jobject, jint id,
                                                                                         jboolean ok, jstring text) {
    bridge().PXAsyncSetUserKVCallback(id, isTrue(ok), copyText(env, text));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncGetUserKVCallback(JNIEnv* env, jobject, jint id,
                                                                                         jboolean ok, jstring text) {
    bridge().PXAsyncGetUserKVCallback(id, isTrue(ok), copyText(env, text));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncIsUsedFreeReviveCallback(JNIEnv* env, jobject,
                                                                                                jint id, jboolean ok,
                                                                                                jstring json) {
    bridge().PXAsyncIsUsedFreeReviveCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncMarkFreeReviveUsedCallback(JNIEnv* env, jobject,
                                                                                                  jint id, jboolean ok,
                                                                                                  jstring json) {
    bridge().PXAsyncMarkFreeReviveUsedCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncRefreshUserBriefCallback(JNIEnv* env, jobject,
                                                                                                jint id, jboolean ok,
                                                                                                jstring json) {
    bridge().PXAsyncRefreshUserBriefCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncRankListCallback(JNIEnv* env, jobject, jint id,
                                                                                        jboolean ok, jboolean flag,
                                                                                        jstring json) {
    bridge().PXAsyncRankListCallback(id, isTrue(ok), isTrue(flag), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncDrawRankRewardCallback(JNIEnv* env, jobject,
                                                                                              jint id, jboolean ok,
                                                                                              jstring json) {
    bridge().PXAsyncDrawRankRewardCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncGetRankingAwardCallback(JNIEnv* env, jobject,
                                                                                               jint id, jboolean ok,
                                                                                               jstring json) {
    bridge().PXAsyncGetRankingAwardCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncGetRankingBetterAwardCallback(
    JNIEnv* env, jobject, jint id, jboolean ok, jboolean flag, jstring json) {
    bridge().PXAsyncGetRankingBetterAwardCallback(id, isTrue(ok), isTrue(flag), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncTakeAwardsAndGetRankingListCallback(
    JNIEnv* env, jobject, jint id, jboolean ok, jstring json) {
    bridge().PXAsyncTakeAwardsAndGetRankingListCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncGetChallengeRecordListCallback(JNIEnv* env,
                                                                                                      jobject, jint id,
                                                                                                      jboolean ok,
                                                                                                      jstring json) {
    bridge().PXAsyncGetChallengeRecordListCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncIntiveChallengeCallback(JNIEnv* env, jobject,
                                                                                               jint id, jboolean ok,
                                                                                               jstring json) {
    bridge().PXAsyncInviteChallengeCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncAcceptChallengeCallback(JNIEnv* env, jobject,
                                                                                               jint id, jboolean ok,
                                                                                               jstring json) {
    bridge().PXAsyncAcceptChallengeCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncSubmitScoreCallback(JNIEnv* env, jobject,
                                                                                           jint id, jboolean ok,
                                                                                           jstring json, jint extra) {
    bridge().PXAsyncSubmitScoreCallback(id, isTrue(ok), copyText(env, json), extra);
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncGetChallengeRecordCallback(JNIEnv* env, jobject,
                                                                                                  jint id, jboolean ok,
                                                                                                  jstring json) {
    bridge().PXAsyncGetChallengeRecordCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncGetRecommendedTargetsCallback(JNIEnv* env,
                                                                                                     jobject, jint id,
                                                                                                     jboolean ok,
                                                                                                     jstring json) {
    bridge().PXAsyncGetRecommendedTargetsCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXShareToSocialResult(JNIEnv*, jobject, jint id,
                                                                                      jboolean ok) {
    bridge().PXShareToSocialCallback(id, isTrue(ok));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXShareToOneSocialCallback(JNIEnv*, jobject, jint id,
                                                                                           jboolean ok) {
    bridge().PXShareToOneSocialCallback(id, isTrue(ok));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXSharePictureCallback(JNIEnv*, jobject, jint id,
                                                                                       jboolean ok) {
    bridge().PXSharePictureCallback(id, isTrue(ok));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncGetRecommendGameListCallback(JNIEnv* env,
                                                                                                    jobject, jint id,
                                                                                                    jboolean ok,
                                                                                                    jstring json) {
    bridge().PXAsyncGetRecommendGameListCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncGetADCallback(JNIEnv* env, jobject, jint id,
                                                                                     jboolean ok, jstring json) {
    bridge().PXAsyncGetADCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncLoadURLImageCallback(JNIEnv* env, jobject,
                                                                                            jint id, jboolean ok,
                                                                                            jstring localPath,
                                                                                            jstring url) {
    bridge().PXAsyncLoadURLImageCallback(id, isTrue(ok), copyText(env, localPath), copyText(env, url));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXAsyncGetRemoteTimeCallback(JNIEnv* env, jobject,
                                                                                             jint id, jboolean ok,
                                                                                             jstring json) {
    bridge().PXAsyncGetRemoteTimeCallback(id, isTrue(ok), copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXEventCloseUserCenter(JNIEnv*, jobject) {
    bridge().PXEventCloseUserCenter();
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXEventLoginStateChanged(JNIEnv*, jobject, jint state) {
    bridge().PXEventLoginStateChanged(state);
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXEventCreditChanged(JNIEnv*, jobject, jint credit) {
    bridge().PXEventCreditChanged(credit);
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXEventCloseLBSByChallenge(JNIEnv*, jobject,
                                                                                           jint value) {
    bridge().PXEventCloseLBSByChallenge(value);
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXEventShakeFindUser(JNIEnv* env, jobject,
                                                                                     jstring text) {
    bridge().PXEventShakeFindUser(copyText(env, text));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXEventDefaultPageAcceptedChallenge(JNIEnv* env,
                                                                                                    jobject,
                                                                                                    jstring json) {
    bridge().PXEventDefaultPageAcceptedChallenge(copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXEventDefaultPageInvitedChallenge(JNIEnv* env, jobject,
                                                                                                   jstring json) {
    bridge().PXEventDefaultPageInvitedChallenge(copyText(env, json));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXEventReceivePush(JNIEnv* env, jobject, jstring type,
                                                                                   jstring value) {
    bridge().PXEventReceivePush(copyText(env, type), copyText(env, value));
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_PXEventAcceptMission(JNIEnv*, jobject) {
    bridge().PXEventAcceptMission();
}

JNIEXPORT void JNICALL Java_com_mintleaf_PocketLeap_AppActivity_ADSEventBack(JNIEnv* env, jobject, jstring message) {
    bridge().adsEventBack(copyText(env, message));
}

}  // extern "C"
