package com.mintleaf.PocketLeap;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Test double of the app's activity: every method the native library calls, with its exact
 * name and signature, records the call as "name(arg,arg,...)" and returns a scripted result
 * (null, false or 0 unless set); every native entry point of the library is declared.
 */
public class AppActivity {
    static {
        System.loadLibrary("MarbleRush");
    }

    private static AppActivity instance;
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Object> results = new HashMap<>();

    public static Object getIntance() {
        return instance;
    }

    /** With false, getIntance() answers null, as before the activity exists. */
    public static synchronized void install(boolean present) {
        instance = present ? new AppActivity() : null;
        calls.clear();
        results.clear();
    }

    /** The calls recorded since the last take, oldest first. */
    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static synchronized void setText(String method, String value) {
        results.put(method, value);
    }

    public static synchronized void setBool(String method, boolean value) {
        results.put(method, value);
    }

    public static synchronized void setInt(String method, int value) {
        results.put(method, value);
    }

    /** Answers a rank-list request from a new Java thread and waits for that thread. */
    public static void answerRankListFromJavaThread(final int id, final String json) throws InterruptedException {
        Thread t = new Thread(() -> PXAsyncRankListCallback(id, true, false, json));
        t.start();
        t.join();
    }

    // ---- Answering from many Java threads at once ----

    private static final Runnable STOP = () -> {};
    private static final LinkedBlockingQueue<Runnable> answers = new LinkedBlockingQueue<>();
    private static final List<Thread> answerers = new ArrayList<>();
    private static final AtomicInteger answersGiven = new AtomicInteger();
    private static volatile boolean answering;

    /**
     * From now on every user-KV and user-info request is answered by one of `threads` Java
     * threads, all taking answers from one queue at once; each answer carries its request's key
     * or uid.
     */
    public static synchronized void startAnswerers(int threads) {
        answersGiven.set(0);
        answering = true;
        for (int i = 0; i < threads; i++) {
            Thread t = new Thread(AppActivity::answerLoop, "answerer-" + i);
            answerers.add(t);
            t.start();
        }
    }

    /** Stops the answerers once the answers queued so far are given; the number given. */
    public static int stopAnswerers() throws InterruptedException {
        List<Thread> threads;
        synchronized (AppActivity.class) {
            answering = false;
            threads = new ArrayList<>(answerers);
            answerers.clear();
        }
        for (int i = 0; i < threads.size(); i++) answers.put(STOP);
        for (Thread t : threads) t.join();
        return answersGiven.get();
    }

    private static void answerLoop() {
        try {
            for (Runnable answer = answers.take(); answer != STOP; answer = answers.take()) {
                answer.run();
                answersGiven.incrementAndGet();
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * `threads` Java threads, released together, each send `each` credit notices (thread t the
     * credits t * each .. t * each + each - 1); returns when all have been sent.
     */
    public static void sendCreditNoticesFromThreads(int threads, int each) throws InterruptedException {
        CountDownLatch go = new CountDownLatch(1);
        Thread[] senders = new Thread[threads];
        for (int t = 0; t < threads; t++) {
            final int first = t * each;
            senders[t] = new Thread(() -> {
                try {
                    go.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (int k = 0; k < each; k++) PXEventCreditChanged(first + k);
            }, "notifier-" + t);
            senders[t].start();
        }
        go.countDown();
        for (Thread t : senders) t.join();
    }

    private static void answerLater(Runnable answer) {
        if (answering) answers.add(answer);
    }

    private static synchronized Object record(String method, Object... args) {
        StringBuilder b = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) b.append(',');
            b.append(args[i]);
        }
        calls.add(b.append(')').toString());
        return results.get(method);
    }

    private static boolean asBool(Object v) {
        return v instanceof Boolean && (Boolean) v;
    }

    private static int asInt(Object v) {
        return v instanceof Integer ? (Integer) v : 0;
    }

    private static String asText(Object v) {
        return v instanceof String ? (String) v : null;
    }

    // ---- Methods the native library calls ----

    public String PXVersionSting() {
        return asText(record("PXVersionSting"));
    }

    public void PXOnGameLoaded() {
        record("PXOnGameLoaded");
    }

    public void PXShowUserCenter() {
        record("PXShowUserCenter");
    }

    public void PXHideUserCenter() {
        record("PXHideUserCenter");
    }

    public boolean PXIsGuestLoggin() {
        return asBool(record("PXIsGuestLoggin"));
    }

    public boolean PXIsAccountLoggin() {
        return asBool(record("PXIsAccountLoggin"));
    }

    public void PXLogout() {
        record("PXLogout");
    }

    public void PXShowLoginLayer() {
        record("PXShowLoginLayer");
    }

    public void PXHideLoginLayer() {
        record("PXHideLoginLayer");
    }

    public void PXShowRegisterLayer() {
        record("PXShowRegisterLayer");
    }

    public void PXHideRegisterLayer() {
        record("PXHideRegisterLayer");
    }

    public void PXShowRankList() {
        record("PXShowRankList");
    }

    public void PXHideRankList() {
        record("PXHideRankList");
    }

    public void PXShowChallengeBox() {
        record("PXShowChallengeBox");
    }

    public void PXHideChallengeBox() {
        record("PXHideChallengeBox");
    }

    public String PXGetMyUserDetailInfo() {
        return asText(record("PXGetMyUserDetailInfo"));
    }

    public void PXAsyncOtherUserInfo(int id, int uid) {
        record("PXAsyncOtherUserInfo", id, uid);
        answerLater(() -> PXAsyncOtherUserInfoCallBack(id, true, "{\"name\":\"u" + uid + "\"}"));
    }

    public int PXGetCurrentCredit() {
        return asInt(record("PXGetCurrentCredit"));
    }

    public void PXAsyncConsumeCredit(int id, int amount, String reason) {
        record("PXAsyncConsumeCredit", id, amount, reason);
    }

    public void PXAsyncSetUserKV(int id, String key, String value) {
        record("PXAsyncSetUserKV", id, key, value);
        answerLater(() -> PXAsyncSetUserKVCallback(id, true, "set:" + key + "=" + value));
    }

    public void PXAsyncGetUserKV(int id, String key) {
        record("PXAsyncGetUserKV", id, key);
        answerLater(() -> PXAsyncGetUserKVCallback(id, true, "got:" + key));
    }

    public void PXAsyncIsUsedFreeRevive(int id) {
        record("PXAsyncIsUsedFreeRevive", id);
    }

    public void PXAsyncMarkFreeReviveUsed(int id) {
        record("PXAsyncMarkFreeReviveUsed", id);
    }

    public void PXAsyncRefreshUserBrief(int id) {
        record("PXAsyncRefreshUserBrief", id);
    }

    public boolean PXIsRankingOpened() {
        return asBool(record("PXIsRankingOpened"));
    }

    public void PXAsyncRankList(int id) {
        record("PXAsyncRankList", id);
    }

    public boolean PXHasUnclaimeRankingReward() {
        return asBool(record("PXHasUnclaimeRankingReward"));
    }

    public void PXAsyncDrawRankReward(int id) {
        record("PXAsyncDrawRankReward", id);
    }

    public void PXAsyncGetRankingAward(int id, int rank) {
        record("PXAsyncGetRankingAward", id, rank);
    }

    public void PXAsyncGetRankingBetterAward(int id, int rank) {
        record("PXAsyncGetRankingBetterAward", id, rank);
    }

    public void PXAsyncTakeAwardsAndGetRankingList(int id) {
        record("PXAsyncTakeAwardsAndGetRankingList", id);
    }

    public void PXAsyncGetChallengeRecordList(int id) {
        record("PXAsyncGetChallengeRecordList", id);
    }

    public void PXAsyncIntiveChallenge(int id, int targetUid, String manifesto, int stake) {
        record("PXAsyncIntiveChallenge", id, targetUid, manifesto, stake);
    }

    public void PXAsyncAcceptChallenge(int id, int challengeId) {
        record("PXAsyncAcceptChallenge", id, challengeId);
    }

    public void PXAsyncSubmitScore(int id, int score) {
        record("PXAsyncSubmitScore", id, score);
    }

    public int PXGetUserBattleStatus() {
        return asInt(record("PXGetUserBattleStatus"));
    }

    public void PXAsyncGetChallengeRecord(int id, int challengeId) {
        record("PXAsyncGetChallengeRecord", id, challengeId);
    }

    public void PXAsyncGetRecommendedTargets(int id) {
        record("PXAsyncGetRecommendedTargets", id);
    }

    public void PXShowLBSLayer(int page) {
        record("PXShowLBSLayer", page);
    }

    public void PXHideLBSLayer() {
        record("PXHideLBSLayer");
    }

    public void PXShareToSocial(int id, String imagePath, String content, String title) {
        record("PXShareToSocial", id, imagePath, content, title);
    }

    public void PXShareToOneSocial(int id, String a, String b, String c, String d) {
        record("PXShareToOneSocial", id, a, b, c, d);
    }

    public void PXSharePicture(int id, String channel, String imagePath) {
        record("PXSharePicture", id, channel, imagePath);
    }

    public boolean PXIsSocialAppInstall(String app) {
        return asBool(record("PXIsSocialAppInstall", app));
    }

    public String PXGetAppURL() {
        return asText(record("PXGetAppURL"));
    }

    public boolean PXIsDevicePushOpened() {
        return asBool(record("PXIsDevicePushOpened"));
    }

    public void PXSetDevicePushOnOff(boolean on) {
        record("PXSetDevicePushOnOff", on);
    }

    public void PXCleanAllPush() {
        record("PXCleanAllPush");
    }

    public void PXDelayPush(String action, String body, String when) {
        record("PXDelayPush", action, body, when);
    }

    public void PXRepeatedPush(String action, String body, int a, int b, boolean flag, String extra) {
        record("PXRepeatedPush", action, body, a, b, flag, extra);
    }

    public void PXCancelPush(String key) {
        record("PXCancelPush", key);
    }

    public void PXAsyncGetRecommendGameList(int id, int kind) {
        record("PXAsyncGetRecommendGameList", id, kind);
    }

    public void PXShowRecommendGame() {
        record("PXShowRecommendGame");
    }

    /** Throws when its scripted text is "throw", as a platform SDK may. */
    public void PXAsyncGetAD(int id, String position) {
        if ("throw".equals(asText(record("PXAsyncGetAD", id, position))))
            throw new IllegalStateException("scripted failure");
    }

    public void PXShowAD(String position) {
        record("PXShowAD", position);
    }

    public void PXTriggerBattleStart() {
        record("PXTriggerBattleStart");
    }

    public void PXTriggerScoreChange(int total, int added) {
        record("PXTriggerScoreChange", total, added);
    }

    public String PXGetDeviceID() {
        return asText(record("PXGetDeviceID"));
    }

    public String PXGetLanguage() {
        return asText(record("PXGetLanguage"));
    }

    public void PXAsyncGetRemoteTime(int id) {
        record("PXAsyncGetRemoteTime", id);
    }

    public int PXGetTimeZone() {
        return asInt(record("PXGetTimeZone"));
    }

    public void PXAsyncLoadURLImage(int id, String url) {
        record("PXAsyncLoadURLImage", id, url);
    }

    public void PXGotoGame(int gameid) {
        record("PXGotoGame", gameid);
    }

    public String PXGetWriteFilePath() {
        return asText(record("PXGetWriteFilePath"));
    }

    public void EvaluationGame() {
        record("EvaluationGame");
    }

    public void showMsgToast(String text) {
        record("showMsgToast", text);
    }

    public void ADSInitAdmobBanner() {
        record("ADSInitAdmobBanner");
    }

    public void ADSAdmobShowBanner() {
        record("ADSAdmobShowBanner");
    }

    public void ADSAdmobHideBanner() {
        record("ADSAdmobHideBanner");
    }

    public void ADSInitAdmobInterstitial() {
        record("ADSInitAdmobInterstitial");
    }

    public boolean ADSIsAdmobInterstitialReady() {
        return asBool(record("ADSIsAdmobInterstitialReady"));
    }

    public void ADSAdmobShowInterstitial() {
        record("ADSAdmobShowInterstitial");
    }

    public void ADSInitAdmobVideo() {
        record("ADSInitAdmobVideo");
    }

    public boolean ADSIsAdmobVideoReady() {
        return asBool(record("ADSIsAdmobVideoReady"));
    }

    public void ADSAdmobPlayVideo() {
        record("ADSAdmobPlayVideo");
    }

    public void ADSInitVungle() {
        record("ADSInitVungle");
    }

    public boolean ADSIsVunleVedioReady() {
        return asBool(record("ADSIsVunleVedioReady"));
    }

    public void ADSVunglePlayVedio() {
        record("ADSVunglePlayVedio");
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
}
