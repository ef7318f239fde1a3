package com.mintleaf.PocketLeap;

import com.mintleaf.desktop.AnswerClock;
import com.mintleaf.desktop.HostTrace;
import com.mintleaf.desktop.PlatformAnswers;
import com.mintleaf.desktop.PlatformScenario;
import com.mintleaf.desktop.SimulatedPlatform;
import java.nio.file.Paths;

/**
 * The app's activity as the desktop has it: every method the native library calls, with its
 * name and signature, answered by the simulated platform; and the library's native entry points,
 * through which the answers come back. The library is the same one the desktop host runs.
 */
public class AppActivity {
    static {
        System.loadLibrary("MarbleRush");
    }

    private static volatile AppActivity instance;

    private final SimulatedPlatform platform;

    private AppActivity(SimulatedPlatform platform) {
        this.platform = platform;
    }

    public static Object getIntance() {
        return instance;
    }

    /**
     * Starts the activity on the desktop: the platform keeps its state in `dataFolder` and
     * reports `language`; answers come `delayFrames` frames after their request, a rewarded video
     * plays for `videoFrames` frames.
     */
    public static synchronized void startDesktop(String dataFolder, String language, int delayFrames, int videoFrames) {
        if (instance != null) return;
        SimulatedPlatform p = new SimulatedPlatform(Paths.get(dataFolder), language, new AnswerClock(),
                new NativeAnswers(), delayFrames, videoFrames);
        if (chosenScenario != null) p.setScenario(chosenScenario);
        instance = new AppActivity(p);
    }

    private static PlatformScenario chosenScenario;

    /**
     * How the platform answers the ranking, reward and rules requests: before the start it
     * replaces what platform.properties says, afterwards it takes effect at once. False for a name
     * that is no scenario.
     */
    public static synchronized boolean setPlatformScenario(String name) {
        PlatformScenario s = PlatformScenario.named(name);
        if (s == null) {
            System.err.println("[platform] unknown scenario \"" + name + "\"; the scenarios are " + PlatformScenario.labels());
            return false;
        }
        chosenScenario = s;
        SimulatedPlatform p = platform();
        if (p != null) p.setScenario(s);
        return true;
    }

    private static SimulatedPlatform platform() {
        AppActivity a = instance;
        return a == null ? null : a.platform;
    }

    /** The host is about to step `frame`: answers due by then are delivered first. */
    public static void advanceFrame(long frame) {
        SimulatedPlatform p = platform();
        if (p != null) p.clock().advanceTo(frame);
    }

    /** A push notice, as if the person had opened one. */
    public static void deliverPush(String type, String value) {
        SimulatedPlatform p = platform();
        if (p != null) p.deliverPush(type, value);
    }

    /** What the device reports as its language from now on. */
    public static void setDeviceLanguage(String language) {
        SimulatedPlatform p = platform();
        if (p != null) p.setLanguage(language);
    }

    /** The thread that delivered the latest answer ("" before the first). */
    public static String lastAnswerThread() {
        SimulatedPlatform p = platform();
        return p == null ? "" : p.clock().lastAnswerThread();
    }

    /** Saves the platform's state and stops its answer thread. */
    public static synchronized void shutdownDesktop() {
        SimulatedPlatform p = platform();
        if (p != null) p.shutdown();
    }

    // ---- Methods the native library calls ----

    public String PXVersionSting() {
        HostTrace.record("PXVersionSting");
        return platform.PXVersionSting();
    }

    public void PXOnGameLoaded() {
        HostTrace.record("PXOnGameLoaded");
        platform.PXOnGameLoaded();
    }

    public void PXShowUserCenter() {
        HostTrace.record("PXShowUserCenter");
        platform.PXShowUserCenter();
    }

    public void PXHideUserCenter() {
        HostTrace.record("PXHideUserCenter");
        platform.PXHideUserCenter();
    }

    public boolean PXIsGuestLoggin() {
        HostTrace.record("PXIsGuestLoggin");
        return platform.PXIsGuestLoggin();
    }

    public boolean PXIsAccountLoggin() {
        HostTrace.record("PXIsAccountLoggin");
        return platform.PXIsAccountLoggin();
    }

    public void PXLogout() {
        HostTrace.record("PXLogout");
        platform.PXLogout();
    }

    public void PXShowLoginLayer() {
        HostTrace.record("PXShowLoginLayer");
        platform.PXShowLoginLayer();
    }

    public void PXHideLoginLayer() {
        HostTrace.record("PXHideLoginLayer");
        platform.PXHideLoginLayer();
    }

    public void PXShowRegisterLayer() {
        HostTrace.record("PXShowRegisterLayer");
        platform.PXShowRegisterLayer();
    }

    public void PXHideRegisterLayer() {
        HostTrace.record("PXHideRegisterLayer");
        platform.PXHideRegisterLayer();
    }

    public void PXShowRankList() {
        HostTrace.record("PXShowRankList");
        platform.PXShowRankList();
    }

    public void PXHideRankList() {
        HostTrace.record("PXHideRankList");
        platform.PXHideRankList();
    }

    public void PXShowChallengeBox() {
        HostTrace.record("PXShowChallengeBox");
        platform.PXShowChallengeBox();
    }

    public void PXHideChallengeBox() {
        HostTrace.record("PXHideChallengeBox");
        platform.PXHideChallengeBox();
    }

    public String PXGetMyUserDetailInfo() {
        HostTrace.record("PXGetMyUserDetailInfo");
        return platform.PXGetMyUserDetailInfo();
    }

    public void PXAsyncOtherUserInfo(int id, int uid) {
        HostTrace.record("PXAsyncOtherUserInfo", id, uid);
        platform.PXAsyncOtherUserInfo(id, uid);
    }

    public int PXGetCurrentCredit() {
        HostTrace.record("PXGetCurrentCredit");
        return platform.PXGetCurrentCredit();
    }

    public void PXAsyncConsumeCredit(int id, int amount, String reason) {
        HostTrace.record("PXAsyncConsumeCredit", id, amount, reason);
        platform.PXAsyncConsumeCredit(id, amount, reason);
    }

    public void PXAsyncSetUserKV(int id, String key, String value) {
        HostTrace.record("PXAsyncSetUserKV", id, key, value);
        platform.PXAsyncSetUserKV(id, key, value);
    }

    public void PXAsyncGetUserKV(int id, String key) {
        HostTrace.record("PXAsyncGetUserKV", id, key);
        platform.PXAsyncGetUserKV(id, key);
    }

    public void PXAsyncIsUsedFreeRevive(int id) {
        HostTrace.record("PXAsyncIsUsedFreeRevive", id);
        platform.PXAsyncIsUsedFreeRevive(id);
    }

    public void PXAsyncMarkFreeReviveUsed(int id) {
        HostTrace.record("PXAsyncMarkFreeReviveUsed", id);
        platform.PXAsyncMarkFreeReviveUsed(id);
    }

    public void PXAsyncRefreshUserBrief(int id) {
        HostTrace.record("PXAsyncRefreshUserBrief", id);
        platform.PXAsyncRefreshUserBrief(id);
    }

    public boolean PXIsRankingOpened() {
        HostTrace.record("PXIsRankingOpened");
        return platform.PXIsRankingOpened();
    }

    public void PXAsyncRankList(int id) {
        HostTrace.record("PXAsyncRankList", id);
        platform.PXAsyncRankList(id);
    }

    public boolean PXHasUnclaimeRankingReward() {
        HostTrace.record("PXHasUnclaimeRankingReward");
        return platform.PXHasUnclaimeRankingReward();
    }

    public void PXAsyncDrawRankReward(int id) {
        HostTrace.record("PXAsyncDrawRankReward", id);
        platform.PXAsyncDrawRankReward(id);
    }

    public void PXAsyncGetRankingAward(int id, int rank) {
        HostTrace.record("PXAsyncGetRankingAward", id, rank);
        platform.PXAsyncGetRankingAward(id, rank);
    }

    public void PXAsyncGetRankingBetterAward(int id, int rank) {
        HostTrace.record("PXAsyncGetRankingBetterAward", id, rank);
        platform.PXAsyncGetRankingBetterAward(id, rank);
    }

    public void PXAsyncTakeAwardsAndGetRankingList(int id) {
        HostTrace.record("PXAsyncTakeAwardsAndGetRankingList", id);
        platform.PXAsyncTakeAwardsAndGetRankingList(id);
    }

    public void PXAsyncGetChallengeRecordList(int id) {
        HostTrace.record("PXAsyncGetChallengeRecordList", id);
        platform.PXAsyncGetChallengeRecordList(id);
    }

    public void PXAsyncIntiveChallenge(int id, int targetUid, String manifesto, int stake) {
        HostTrace.record("PXAsyncIntiveChallenge", id, targetUid, manifesto, stake);
        platform.PXAsyncIntiveChallenge(id, targetUid, manifesto, stake);
    }

    public void PXAsyncAcceptChallenge(int id, int challengeId) {
        HostTrace.record("PXAsyncAcceptChallenge", id, challengeId);
        platform.PXAsyncAcceptChallenge(id, challengeId);
    }

    public void PXAsyncSubmitScore(int id, int score) {
        HostTrace.record("PXAsyncSubmitScore", id, score);
        platform.PXAsyncSubmitScore(id, score);
    }

    public int PXGetUserBattleStatus() {
        HostTrace.record("PXGetUserBattleStatus");
        return platform.PXGetUserBattleStatus();
    }

    public void PXAsyncGetChallengeRecord(int id, int challengeId) {
        HostTrace.record("PXAsyncGetChallengeRecord", id, challengeId);
        platform.PXAsyncGetChallengeRecord(id, challengeId);
    }

    public void PXAsyncGetRecommendedTargets(int id) {
        HostTrace.record("PXAsyncGetRecommendedTargets", id);
        platform.PXAsyncGetRecommendedTargets(id);
    }

    public void PXShowLBSLayer(int page) {
        HostTrace.record("PXShowLBSLayer", page);
        platform.PXShowLBSLayer(page);
    }

    public void PXHideLBSLayer() {
        HostTrace.record("PXHideLBSLayer");
        platform.PXHideLBSLayer();
    }

    public void PXShareToSocial(int id, String imagePath, String content, String title) {
        HostTrace.record("PXShareToSocial", id, imagePath, content, title);
        platform.PXShareToSocial(id, imagePath, content, title);
    }

    public void PXShareToOneSocial(int id, String a, String b, String c, String d) {
        HostTrace.record("PXShareToOneSocial", id, a, b, c, d);
        platform.PXShareToOneSocial(id, a, b, c, d);
    }

    public void PXSharePicture(int id, String channel, String imagePath) {
        HostTrace.record("PXSharePicture", id, channel, imagePath);
        platform.PXSharePicture(id, channel, imagePath);
    }

    public boolean PXIsSocialAppInstall(String app) {
        HostTrace.record("PXIsSocialAppInstall", app);
        return platform.PXIsSocialAppInstall(app);
    }

    public String PXGetAppURL() {
        HostTrace.record("PXGetAppURL");
        return platform.PXGetAppURL();
    }

    public boolean PXIsDevicePushOpened() {
        HostTrace.record("PXIsDevicePushOpened");
        return platform.PXIsDevicePushOpened();
    }

    public void PXSetDevicePushOnOff(boolean on) {
        HostTrace.record("PXSetDevicePushOnOff", on);
        platform.PXSetDevicePushOnOff(on);
    }

    public void PXCleanAllPush() {
        HostTrace.record("PXCleanAllPush");
        platform.PXCleanAllPush();
    }

    public void PXDelayPush(String action, String body, String time) {
        HostTrace.record("PXDelayPush", action, body, time);
        platform.PXDelayPush(action, body, time);
    }

    public void PXRepeatedPush(String action, String body, int first, int second, boolean flag, String extra) {
        HostTrace.record("PXRepeatedPush", action, body, first, second, flag, extra);
        platform.PXRepeatedPush(action, body, first, second, flag, extra);
    }

    public void PXCancelPush(String key) {
        HostTrace.record("PXCancelPush", key);
        platform.PXCancelPush(key);
    }

    public void PXAsyncGetRecommendGameList(int id, int kind) {
        HostTrace.record("PXAsyncGetRecommendGameList", id, kind);
        platform.PXAsyncGetRecommendGameList(id, kind);
    }

    public void PXShowRecommendGame() {
        HostTrace.record("PXShowRecommendGame");
        platform.PXShowRecommendGame();
    }

    public void PXAsyncGetAD(int id, String position) {
        HostTrace.record("PXAsyncGetAD", id, position);
        platform.PXAsyncGetAD(id, position);
    }

    public void PXShowAD(String position) {
        HostTrace.record("PXShowAD", position);
        platform.PXShowAD(position);
    }

    public void PXTriggerBattleStart() {
        HostTrace.record("PXTriggerBattleStart");
        platform.PXTriggerBattleStart();
    }

    public void PXTriggerScoreChange(int total, int added) {
        HostTrace.record("PXTriggerScoreChange", total, added);
        platform.PXTriggerScoreChange(total, added);
    }

    public String PXGetDeviceID() {
        HostTrace.record("PXGetDeviceID");
        return platform.PXGetDeviceID();
    }

    public String PXGetLanguage() {
        HostTrace.record("PXGetLanguage");
        return platform.PXGetLanguage();
    }

    public void PXAsyncGetRemoteTime(int id) {
        HostTrace.record("PXAsyncGetRemoteTime", id);
        platform.PXAsyncGetRemoteTime(id);
    }

    public int PXGetTimeZone() {
        HostTrace.record("PXGetTimeZone");
        return platform.PXGetTimeZone();
    }

    public void PXAsyncLoadURLImage(int id, String url) {
        HostTrace.record("PXAsyncLoadURLImage", id, url);
        platform.PXAsyncLoadURLImage(id, url);
    }

    public void PXGotoGame(int gameid) {
        HostTrace.record("PXGotoGame", gameid);
        platform.PXGotoGame(gameid);
    }

    public String PXGetWriteFilePath() {
        HostTrace.record("PXGetWriteFilePath");
        return platform.PXGetWriteFilePath();
    }

    public void EvaluationGame() {
        HostTrace.record("EvaluationGame");
        platform.EvaluationGame();
    }

    public void showMsgToast(String text) {
        HostTrace.record("showMsgToast", text);
        platform.showMsgToast(text);
    }

    public void ADSInitAdmobBanner() {
        HostTrace.record("ADSInitAdmobBanner");
        platform.ADSInitAdmobBanner();
    }

    public void ADSAdmobShowBanner() {
        HostTrace.record("ADSAdmobShowBanner");
        platform.ADSAdmobShowBanner();
    }

    public void ADSAdmobHideBanner() {
        HostTrace.record("ADSAdmobHideBanner");
        platform.ADSAdmobHideBanner();
    }

    public void ADSInitAdmobInterstitial() {
        HostTrace.record("ADSInitAdmobInterstitial");
        platform.ADSInitAdmobInterstitial();
    }

    public boolean ADSIsAdmobInterstitialReady() {
        HostTrace.record("ADSIsAdmobInterstitialReady");
        return platform.ADSIsAdmobInterstitialReady();
    }

    public void ADSAdmobShowInterstitial() {
        HostTrace.record("ADSAdmobShowInterstitial");
        platform.ADSAdmobShowInterstitial();
    }

    public void ADSInitAdmobVideo() {
        HostTrace.record("ADSInitAdmobVideo");
        platform.ADSInitAdmobVideo();
    }

    public boolean ADSIsAdmobVideoReady() {
        HostTrace.record("ADSIsAdmobVideoReady");
        return platform.ADSIsAdmobVideoReady();
    }

    public void ADSAdmobPlayVideo() {
        HostTrace.record("ADSAdmobPlayVideo");
        platform.ADSAdmobPlayVideo();
    }

    public void ADSInitVungle() {
        HostTrace.record("ADSInitVungle");
        platform.ADSInitVungle();
    }

    public boolean ADSIsVunleVedioReady() {
        HostTrace.record("ADSIsVunleVedioReady");
        return platform.ADSIsVunleVedioReady();
    }

    public void ADSVunglePlayVedio() {
        HostTrace.record("ADSVunglePlayVedio");
        platform.ADSVunglePlayVedio();
    }

    // ---- Native entry points of the library ----

    public static native void PXAsyncOtherUserInfoCallBack(int id, boolean ok, String json);
    public static native void PXAsyncConsumeCreditCallback(int id, boolean ok, String text);
    public static native void PXAsyncSetUserKVCallback(int id, boolean ok, String text);
    public static native void PXAsyncGetUserKVCallback(int id, boolean ok, String text);
    public static native void PXAsyncIsUsedFreeReviveCallback(int id, boolean ok, String json);
    public static native void PXAsyncMarkFreeReviveUsedCallback(int id, boolean ok, String json);
    public static native void PXAsyncRefreshUserBriefCallback(int id, boolean ok, String json);
    public static native void PXAsyncRankListCallback(int id, boolean ok, boolean flag, String json);
    public static native void PXAsyncDrawRankRewardCallback(int id, boolean ok, String json);
    public static native void PXAsyncGetRankingAwardCallback(int id, boolean ok, String json);
    public static native void PXAsyncGetRankingBetterAwardCallback(int id, boolean ok, boolean flag, String json);
    public static native void PXAsyncTakeAwardsAndGetRankingListCallback(int id, boolean ok, String json);
    public static native void PXAsyncGetChallengeRecordListCallback(int id, boolean ok, String json);
    public static native void PXAsyncIntiveChallengeCallback(int id, boolean ok, String json);
    public static native void PXAsyncAcceptChallengeCallback(int id, boolean ok, String json);
    public static native void PXAsyncSubmitScoreCallback(int id, boolean ok, String json, int extra);
    public static native void PXAsyncGetChallengeRecordCallback(int id, boolean ok, String json);
    public static native void PXAsyncGetRecommendedTargetsCallback(int id, boolean ok, String json);
    public static native void PXShareToSocialResult(int id, boolean ok);
    public static native void PXShareToOneSocialCallback(int id, boolean ok);
    public static native void PXSharePictureCallback(int id, boolean ok);
    public static native void PXAsyncGetRecommendGameListCallback(int id, boolean ok, String json);
    public static native void PXAsyncGetADCallback(int id, boolean ok, String json);
    public static native void PXAsyncLoadURLImageCallback(int id, boolean ok, String localPath, String url);
    public static native void PXAsyncGetRemoteTimeCallback(int id, boolean ok, String json);
    public static native void PXEventCloseUserCenter();
    public static native void PXEventLoginStateChanged(int state);
    public static native void PXEventCreditChanged(int credit);
    public static native void PXEventCloseLBSByChallenge(int value);
    public static native void PXEventShakeFindUser(String text);
    public static native void PXEventDefaultPageAcceptedChallenge(String json);
    public static native void PXEventDefaultPageInvitedChallenge(String json);
    public static native void PXEventReceivePush(String type, String value);
    public static native void PXEventAcceptMission();
    public static native void ADSEventBack(String message);

    /** The platform's answers, handed to the native library. */
    private static final class NativeAnswers implements PlatformAnswers {
        @Override public void otherUserInfo(int id, boolean ok, String json) { PXAsyncOtherUserInfoCallBack(id, ok, json); }
        @Override public void consumeCredit(int id, boolean ok, String text) { PXAsyncConsumeCreditCallback(id, ok, text); }
        @Override public void setUserKV(int id, boolean ok, String text) { PXAsyncSetUserKVCallback(id, ok, text); }
        @Override public void getUserKV(int id, boolean ok, String text) { PXAsyncGetUserKVCallback(id, ok, text); }
        @Override public void isUsedFreeRevive(int id, boolean ok, String json) { PXAsyncIsUsedFreeReviveCallback(id, ok, json); }
        @Override public void markFreeReviveUsed(int id, boolean ok, String json) { PXAsyncMarkFreeReviveUsedCallback(id, ok, json); }
        @Override public void refreshUserBrief(int id, boolean ok, String json) { PXAsyncRefreshUserBriefCallback(id, ok, json); }
        @Override public void rankList(int id, boolean ok, boolean flag, String json) { PXAsyncRankListCallback(id, ok, flag, json); }
        @Override public void drawRankReward(int id, boolean ok, String json) { PXAsyncDrawRankRewardCallback(id, ok, json); }
        @Override public void rankingAward(int id, boolean ok, String json) { PXAsyncGetRankingAwardCallback(id, ok, json); }
        @Override public void rankingBetterAward(int id, boolean ok, boolean flag, String json) { PXAsyncGetRankingBetterAwardCallback(id, ok, flag, json); }
        @Override public void takeAwardsAndGetRankingList(int id, boolean ok, String json) { PXAsyncTakeAwardsAndGetRankingListCallback(id, ok, json); }
        @Override public void challengeRecordList(int id, boolean ok, String json) { PXAsyncGetChallengeRecordListCallback(id, ok, json); }
        @Override public void inviteChallenge(int id, boolean ok, String json) { PXAsyncIntiveChallengeCallback(id, ok, json); }
        @Override public void acceptChallenge(int id, boolean ok, String json) { PXAsyncAcceptChallengeCallback(id, ok, json); }
        @Override public void submitScore(int id, boolean ok, String json, int extra) { PXAsyncSubmitScoreCallback(id, ok, json, extra); }
        @Override public void challengeRecord(int id, boolean ok, String json) { PXAsyncGetChallengeRecordCallback(id, ok, json); }
        @Override public void recommendedTargets(int id, boolean ok, String json) { PXAsyncGetRecommendedTargetsCallback(id, ok, json); }
        @Override public void shareToSocial(int id, boolean ok) { PXShareToSocialResult(id, ok); }
        @Override public void shareToOneSocial(int id, boolean ok) { PXShareToOneSocialCallback(id, ok); }
        @Override public void sharePicture(int id, boolean ok) { PXSharePictureCallback(id, ok); }
        @Override public void recommendGameList(int id, boolean ok, String json) { PXAsyncGetRecommendGameListCallback(id, ok, json); }
        @Override public void ad(int id, boolean ok, String json) { PXAsyncGetADCallback(id, ok, json); }
        @Override public void loadURLImage(int id, boolean ok, String localPath, String url) { PXAsyncLoadURLImageCallback(id, ok, localPath, url); }
        @Override public void remoteTime(int id, boolean ok, String json) { PXAsyncGetRemoteTimeCallback(id, ok, json); }
        @Override public void closeUserCenter() { PXEventCloseUserCenter(); }
        @Override public void loginStateChanged(int state) { PXEventLoginStateChanged(state); }
        @Override public void creditChanged(int credit) { PXEventCreditChanged(credit); }
        @Override public void closeLBSByChallenge(int value) { PXEventCloseLBSByChallenge(value); }
        @Override public void shakeFindUser(String text) { PXEventShakeFindUser(text); }
        @Override public void defaultPageAcceptedChallenge(String json) { PXEventDefaultPageAcceptedChallenge(json); }
        @Override public void defaultPageInvitedChallenge(String json) { PXEventDefaultPageInvitedChallenge(json); }
        @Override public void receivePush(String type, String value) { PXEventReceivePush(type, value); }
        @Override public void acceptMission() { PXEventAcceptMission(); }
        @Override public void adsEvent(String message) { ADSEventBack(message); }
    }
}
