package com.mintleaf.desktop;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.TimeZone;
import java.util.function.Supplier;

/**
 * The platform, the ad networks and the device as the desktop sees them: an account (signed in,
 * or a guest), a credit balance, rankings with rewards, challenges, advertisements, pictures and
 * push notices, remembered in the data folder. Requests return at once; their answers come later
 * on the answer thread, computed when they are delivered, as a server would.
 *
 * Login states sent with loginStateChanged: 1 signed in with an account, 0 signed out (a guest
 * again).
 */
public final class SimulatedPlatform {
    public static final int LOGGED_OUT = 0, LOGGED_IN = 1;
    static final int START_CREDIT = 100;
    static final int PLAYER_UID = 777;

    private final PlatformState state;
    private final Challenges challenges;
    private final Pictures pictures;
    private final AnswerClock clock;
    private final PlatformAnswers answers;
    private final Path dataFolder;
    private final String deviceId;
    private volatile String language;
    private final int delay;
    private final int videoFrames;
    private volatile PlatformScenario scenario = PlatformScenario.DEFAULT;
    // "reset-soon": the frame the week ends (-1 before the first answer that tells it) and whether
    // the weekly reward of that week has been paid.
    private long resetFrame = -1;
    private boolean resetPaid;

    // Ad networks: what has loaded.
    private boolean vungleReady, admobVideoReady, interstitialReady, bannerShown;

    /**
     * `delay`: frames before an answer; `videoFrames`: how long a rewarded video plays.
     * `language`: what the device reports ("en", "zh-CN", ...).
     */
    public SimulatedPlatform(Path dataFolder, String language, AnswerClock clock, PlatformAnswers answers, int delay,
                             int videoFrames) {
        this.dataFolder = dataFolder;
        this.language = language;
        this.clock = clock;
        this.answers = answers;
        this.delay = delay;
        this.videoFrames = videoFrames;
        this.state = new PlatformState(dataFolder);
        this.deviceId = DeviceId.of(dataFolder, state);
        this.challenges = new Challenges(state);
        this.pictures = new Pictures(dataFolder);
        if (!state.has("seeded")) seed();
        String chosen = state.text("scenario", PlatformScenario.DEFAULT.label).trim();
        PlatformScenario s = PlatformScenario.named(chosen);
        if (s == null) note("unknown scenario \"" + chosen + "\" in " + PlatformState.FILE_NAME + "; playing the default");
        else setScenario(s);
    }

    /** How the ranking, reward and rules requests are answered from now on. */
    public synchronized void setScenario(PlatformScenario s) {
        scenario = s;
        resetFrame = -1;
        resetPaid = false;
        if (s != PlatformScenario.DEFAULT) note("scenario " + s.label);
    }

    public PlatformScenario scenario() {
        return scenario;
    }

    private void seed() {
        long now = now();
        state.put("seeded", true);
        state.put("account", "guest");
        state.put("credit", START_CREDIT);
        state.put("nickname", "Desktop Player");
        state.put("push", true);
        state.put("freeReviveUsed", false);
        state.put("day", Ranking.dayIndex(now));
        state.put("week", Ranking.weekIndex(now));
        // A reward left from yesterday, so the reward notice has something to show.
        state.put("pendingDailyRank", 2);
        challenges.seed(now);
        state.save();
    }

    static long now() {
        return System.currentTimeMillis() / 1000L;
    }

    public PlatformState state() {
        return state;
    }

    public AnswerClock clock() {
        return clock;
    }

    /** Runs `work` on the answer thread after the usual delay; it computes under the platform's lock, then delivers. */
    private void later(int frames, Supplier<Runnable> work) {
        clock.schedule(frames, () -> {
            Runnable deliver;
            synchronized (SimulatedPlatform.this) {
                deliver = work.get();
                state.save();
            }
            if (deliver != null) deliver.run();
        });
    }

    private void later(Supplier<Runnable> work) {
        later(scenario.delay(delay), work);
    }

    private static void note(String text) {
        System.err.println("[platform] " + text);
    }

    // ---- Account ----

    private String account() {
        return state.text("account", "guest");
    }

    private boolean signedIn() {
        return account().equals("account");
    }

    private int credit() {
        return state.integer("credit", 0);
    }

    public String PXVersionSting() {
        return "desktop-1.0";
    }

    public void PXOnGameLoaded() {}

    public void PXShowUserCenter() {
        note("user centre shown");
        later(3 * delay, () -> answers::closeUserCenter);
    }

    public void PXHideUserCenter() {}

    public synchronized boolean PXIsGuestLoggin() {
        return account().equals("guest");
    }

    public synchronized boolean PXIsAccountLoggin() {
        return signedIn();
    }

    public void PXLogout() {
        later(() -> {
            state.put("account", "guest");
            return () -> answers.loginStateChanged(LOGGED_OUT);
        });
    }

    /** Signing in (or registering) succeeds at once on the desktop. */
    public void PXShowLoginLayer() {
        note("login page shown; signing in");
        later(() -> {
            state.put("account", "account");
            int credit = credit();
            return () -> {
                answers.loginStateChanged(LOGGED_IN);
                answers.creditChanged(credit);
            };
        });
    }

    public void PXHideLoginLayer() {}

    public void PXShowRegisterLayer() {
        PXShowLoginLayer();
    }

    public void PXHideRegisterLayer() {}

    public void PXShowRankList() {
        note("rank list shown");
    }

    public void PXHideRankList() {}

    public void PXShowChallengeBox() {
        note("challenge box shown");
    }

    public void PXHideChallengeBox() {}

    public synchronized String PXGetMyUserDetailInfo() {
        return Json.obj().put("achievement", state.integer("won", 0) * 10)
                .put("avatar", Ranking.avatarOf(PLAYER_UID)).put("gender", 1).put("uid", PLAYER_UID)
                .put("nickname", state.text("nickname", "")).put("guest", !signedIn()).put("credit", credit())
                .put("won", state.integer("won", 0)).put("signature", "Playing on the desktop").toString();
    }

    public void PXAsyncOtherUserInfo(int id, int uid) {
        later(() -> {
            int i = uid - Ranking.FIRST_GENERATED_UID;
            if (i < 0 || i >= Ranking.NAMES.length) return () -> answers.otherUserInfo(id, false, "");
            Json.Arr games = Json.arr().add(Json.obj().put("gameId", Challenges.GAME_ID)
                    .put("icon", Pictures.address("icon", "game1")).put("name", "MarbleRush").put("played", true)
                    .put("ranked", i % 2 == 0));
            String json = Json.obj().put("avatar", Ranking.avatarOf(uid)).put("games", games).put("gender", i % 2)
                    .put("name", Ranking.NAMES[i]).put("uid", uid).put("won", 3 + i).toString();
            return () -> answers.otherUserInfo(id, true, json);
        });
    }

    public synchronized int PXGetCurrentCredit() {
        return credit();
    }

    /**
     * Refused when the amount is negative or more than the balance; the balance never goes below zero.
     * The platform's books, saved with the balance: "creditsConsumed" (all credits taken this way),
     * "consumeCount" and "lastConsumeFrame" (the game frame of the latest), so that a checker can
     * hold what the game granted against what was taken.
     */
    public void PXAsyncConsumeCredit(int id, int amount, String reason) {
        later(() -> {
            int credit = credit();
            if (amount < 0 || amount > credit) {
                note("credit refused: " + amount + " for " + reason + " with " + credit);
                return () -> answers.consumeCredit(id, false, "");
            }
            int left = credit - amount;
            state.put("credit", left);
            state.put("creditsConsumed", state.number("creditsConsumed", 0) + amount);
            state.put("consumeCount", state.number("consumeCount", 0) + 1);
            state.put("lastConsumeFrame", clock.frame());
            return () -> {
                answers.consumeCredit(id, true, "");
                answers.creditChanged(left);
            };
        });
    }

    public void PXAsyncSetUserKV(int id, String key, String value) {
        later(() -> {
            state.put("kv." + key, value == null ? "" : value);
            return () -> answers.setUserKV(id, true, value == null ? "" : value);
        });
    }

    public void PXAsyncGetUserKV(int id, String key) {
        later(() -> {
            String v = state.text("kv." + key, null);
            return () -> answers.getUserKV(id, v != null, v == null ? "" : v);
        });
    }

    public void PXAsyncIsUsedFreeRevive(int id) {
        later(() -> {
            String json = Json.obj().put("used", state.flag("freeReviveUsed", false)).toString();
            return () -> answers.isUsedFreeRevive(id, true, json);
        });
    }

    public void PXAsyncMarkFreeReviveUsed(int id) {
        later(() -> {
            state.put("freeReviveUsed", true);
            String json = Json.obj().put("revive", true).toString();
            return () -> answers.markFreeReviveUsed(id, true, json);
        });
    }

    public void PXAsyncRefreshUserBrief(int id) {
        later(() -> {
            rollOver();
            String json = Json.obj().put("credit", credit()).put("hasRankReward", hasReward())
                    .put("hasChallengeMSG", challenges.hasNewMessage(now())).toString();
            return () -> answers.refreshUserBrief(id, true, json);
        });
    }

    // ---- Ranking ----

    /** A new day or week turns the player's best of the old one into a reward to claim. */
    private void rollOver() {
        long now = now();
        long day = Ranking.dayIndex(now), week = Ranking.weekIndex(now);
        long oldDay = state.number("day", day), oldWeek = state.number("week", week);
        if (day != oldDay) {
            int best = state.integer("dailyBest", 0);
            if (best > 0) state.put("pendingDailyRank", Ranking.rankOf(oldDay, false, best));
            state.put("dailyBest", 0);
            state.put("day", day);
        }
        if (week != oldWeek) {
            int best = state.integer("weeklyBest", 0);
            if (best > 0) {
                state.put("pendingWeeklyRank", Ranking.rankOf(oldWeek, true, best));
                state.put("pendingWeeklyOf", oldWeek);
                state.put("pendingWeeklyScore", best);
            }
            state.put("weeklyBest", 0);
            state.put("week", week);
        }
    }

    private boolean hasReward() {
        PlatformScenario s = scenario;
        if (s.fixedRewards()) return s.dailyBlock().has("rank") || s.weeklyRank() > 0;
        if (s == PlatformScenario.RESET_SOON && weekEnded() && !resetPaid) return true;
        return state.integer("pendingDailyRank", 0) > 0 || state.integer("pendingWeeklyRank", 0) > 0;
    }

    private List<Ranking.Entry> weekly() {
        return Ranking.entries(state.number("week", 0), true, PLAYER_UID, state.text("nickname", ""),
                state.integer("weeklyBest", 0), !signedIn());
    }

    /** The week's ranking as the scenario has it. */
    private List<Ranking.Entry> currentRanks() {
        PlatformScenario s = scenario;
        if (s == PlatformScenario.EMPTY_RANKING) return new ArrayList<>();
        List<Ranking.Entry> out = new ArrayList<>();
        for (Ranking.Entry e : weekly()) {
            boolean me = e.uid == PLAYER_UID;
            if (me && s == PlatformScenario.NOT_RANKED) continue;
            Ranking.Entry copy = new Ranking.Entry(e.uid, e.name, e.score,
                    e.guest || (!me && s == PlatformScenario.GUEST), e.gender);
            copy.rank = out.size() + 1;
            out.add(copy);
        }
        return out;
    }

    private boolean weekEnded() {
        return resetFrame >= 0 && clock.frame() >= resetFrame;
    }

    /** Seconds to the weekly reset: real time, or what the scenario says. */
    private int timeToWeekly() {
        switch (scenario) {
            case RESET_NOW:
                return 0;
            case RESET_OVERDUE:
                return -30;
            case RESET_SOON: {
                long frame = clock.frame();
                if (resetFrame < 0) resetFrame = frame + PlatformScenario.RESET_SOON_FRAMES;
                if (frame < resetFrame) return (int) ((resetFrame - frame + 59) / 60);
                return PlatformScenario.WEEK_SECONDS - (int) ((frame - resetFrame) / 60);
            }
            default:
                return Ranking.secondsToWeekly(now());
        }
    }

    public boolean PXIsRankingOpened() {
        return true;
    }

    public synchronized boolean PXHasUnclaimeRankingReward() {
        rollOver();
        return hasReward();
    }

    public void PXAsyncRankList(int id) {
        later(() -> {
            if (scenario.fails()) return () -> answers.rankList(id, false, false, "");
            rollOver();
            String json = Json.obj().put("timeToWeekly", timeToWeekly())
                    .put("ranks", Ranking.toJson(currentRanks(), 50)).toString();
            return () -> answers.rankList(id, true, false, json);
        });
    }

    /** Claims the pending rewards: their credits join the balance. */
    private int claimRewards() {
        int gained = 0;
        int daily = state.integer("pendingDailyRank", 0);
        int weekly = state.integer("pendingWeeklyRank", 0);
        if (daily > 0) gained += Ranking.credits(daily, false);
        if (weekly > 0) gained += Ranking.credits(weekly, true);
        state.remove("pendingDailyRank");
        state.remove("pendingWeeklyRank");
        state.put("credit", credit() + gained);
        return gained;
    }

    public void PXAsyncDrawRankReward(int id) {
        later(() -> {
            PlatformScenario s = scenario;
            if (s.fails()) return () -> answers.drawRankReward(id, false, "");
            if (s.fixedRewards()) {
                Json.Arr fixed = Json.arr();
                Json.Obj d = s.dailyBlock();
                if (d.has("rank")) fixed.add(d.put("category", 1));
                if (s.weeklyRank() > 0)
                    fixed.add(PlatformScenario.block(s.weeklyRank(), s.weeklyCredits(), 0).put("category", 2));
                String json = fixed.toString();
                return () -> answers.drawRankReward(id, true, json);
            }
            rollOver();
            Json.Arr list = Json.arr();
            int daily = state.integer("pendingDailyRank", 0);
            int weekly = state.integer("pendingWeeklyRank", 0);
            if (daily > 0) list.add(Json.obj().put("category", 1).put("rank", daily).put("resources", Ranking.resources(daily, false)));
            if (weekly > 0) list.add(Json.obj().put("category", 2).put("rank", weekly).put("resources", Ranking.resources(weekly, true)));
            int gained = claimRewards();
            int credit = credit();
            String json = list.toString();
            return () -> {
                answers.drawRankReward(id, true, json);
                if (gained > 0) answers.creditChanged(credit);
            };
        });
    }

    public void PXAsyncGetRankingAward(int id, int rank) {
        later(() -> {
            PlatformScenario s = scenario;
            if (s.fails()) return () -> answers.rankingAward(id, false, "");
            boolean poor = s == PlatformScenario.POOR;
            Json.Obj daily = poor ? zero() : Ranking.resources(Math.max(1, rank), false);
            Json.Obj weekly = poor ? zero() : Ranking.resources(Math.max(1, rank), true);
            // "rules-odd": a weekday beyond Saturday, as a server may send.
            Json.Obj time = s == PlatformScenario.RULES_ODD
                    ? Json.obj().put("hour", 21).put("minute", 30).put("week", 9).put("day", 0)
                    : Json.obj().put("hour", 0).put("minute", 0).put("week", 1).put("day", 1);
            String json = Json.obj().put("daily", daily).put("weekly", weekly).put("rewardTime", time).toString();
            return () -> answers.rankingAward(id, true, json);
        });
    }

    private static Json.Obj zero() {
        return Json.obj().put("1100", 0).put("1101", 0);
    }

    /**
     * The next better rank and its rewards; the second flag is false at rank 1, where nothing is
     * better, and in "rules-odd" at every rank.
     */
    public void PXAsyncGetRankingBetterAward(int id, int rank) {
        later(() -> {
            PlatformScenario s = scenario;
            if (s.fails()) return () -> answers.rankingBetterAward(id, false, false, "");
            if (rank <= 1 || s == PlatformScenario.RULES_ODD) return () -> answers.rankingBetterAward(id, true, false, "{}");
            int better = rank - 1;
            boolean poor = s == PlatformScenario.POOR;
            String json = Json.obj()
                    .put("daily", Json.obj().put("ranking", better).put("rewards", poor ? zero() : Ranking.resources(better, false)))
                    .put("weekly", Json.obj().put("ranking", better).put("rewards", poor ? zero() : Ranking.resources(better, true)))
                    .toString();
            return () -> answers.rankingBetterAward(id, true, true, json);
        });
    }

    public void PXAsyncTakeAwardsAndGetRankingList(int id) {
        later(() -> {
            PlatformScenario s = scenario;
            if (s.fails()) return () -> answers.takeAwardsAndGetRankingList(id, false, "");
            if (s.fixedRewards()) {
                String json = fixedAwards(s).put("timeToWeekly", timeToWeekly())
                        .put("ranks", Ranking.toJson(currentRanks(), 50)).toString();
                return () -> answers.takeAwardsAndGetRankingList(id, true, json);
            }
            int toWeekly = timeToWeekly();
            if (s == PlatformScenario.RESET_SOON && weekEnded() && !resetPaid) {
                resetPaid = true;
                List<Ranking.Entry> last = currentRanks();
                int mine = 0;
                for (Ranking.Entry e : last)
                    if (e.uid == PLAYER_UID) mine = e.rank;
                Json.Obj weekly = PlatformScenario.block(mine, Ranking.credits(mine, true), Ranking.extraResource(mine, true))
                        .put("ranking", Ranking.toJson(last, 3));
                String json = Json.obj().put("daily", Json.obj()).put("weekly", weekly).put("timeToWeekly", toWeekly)
                        .put("ranks", Ranking.toJson(last, 50)).toString();
                return () -> answers.takeAwardsAndGetRankingList(id, true, json);
            }
            rollOver();
            int dailyRank = state.integer("pendingDailyRank", 0);
            int weeklyRank = state.integer("pendingWeeklyRank", 0);
            Json.Obj daily = Json.obj();
            if (dailyRank > 0)
                daily.put("rank", dailyRank).put("isZeroNoAward", false).put("resources", Ranking.resources(dailyRank, false));
            Json.Obj weekly = Json.obj();
            if (weeklyRank > 0) {
                List<Ranking.Entry> last = Ranking.entries(state.number("pendingWeeklyOf", 0), true, PLAYER_UID,
                        state.text("nickname", ""), state.integer("pendingWeeklyScore", 0), !signedIn());
                weekly.put("rank", weeklyRank).put("resources", Ranking.resources(weeklyRank, true))
                        .put("ranking", Ranking.toJson(last, 3));
            }
            int gained = claimRewards();
            int credit = credit();
            String json = Json.obj().put("daily", daily).put("weekly", weekly)
                    .put("timeToWeekly", toWeekly).put("ranks", Ranking.toJson(currentRanks(), 50))
                    .toString();
            return () -> {
                answers.takeAwardsAndGetRankingList(id, true, json);
                if (gained > 0) answers.creditChanged(credit);
            };
        });
    }

    /** The "daily" and "weekly" blocks of a fixed-reward scenario. */
    private Json.Obj fixedAwards(PlatformScenario s) {
        Json.Obj weekly = Json.obj();
        int rank = s.weeklyRank();
        if (rank > 0) {
            int inList = s == PlatformScenario.WEEKLY_WITHOUT_PLAYER ? 0 : rank;
            List<Ranking.Entry> last = PlatformScenario.pastWeek(s.weeklyRankingLength(), PLAYER_UID,
                    state.text("nickname", ""), inList, !signedIn());
            weekly = PlatformScenario.block(rank, s.weeklyCredits(), 0).put("ranking", Ranking.toJson(last, 50));
        }
        return Json.obj().put("daily", s.dailyBlock()).put("weekly", weekly);
    }

    // ---- Challenges ----

    public void PXAsyncGetChallengeRecordList(int id) {
        later(() -> {
            String json = challenges.toJson(now()).toString();
            return () -> answers.challengeRecordList(id, true, json);
        });
    }

    public void PXAsyncIntiveChallenge(int id, int targetUid, String manifesto, int stake) {
        later(() -> {
            int credit = credit();
            if (stake < 0 || stake > credit) return () -> answers.inviteChallenge(id, false, "");
            Challenges.Record r = challenges.invite(targetUid, manifesto, stake, now());
            state.put("credit", credit - stake);
            String json = Json.obj().put("challengeId", r.challengeId).put("credit", credit - stake)
                    .put("remainingTime", Challenges.LIFETIME_SECONDS).toString();
            return () -> {
                answers.inviteChallenge(id, true, json);
                answers.creditChanged(credit - stake);
            };
        });
    }

    public void PXAsyncAcceptChallenge(int id, int challengeId) {
        later(() -> {
            long now = now();
            int credit = credit();
            challenges.all(now);  // settles what has run out
            Challenges.Record r = challenges.find(challengeId);
            if (r == null || r.challenger || r.status != Challenges.OPEN || r.accepted || r.stake > credit)
                return () -> answers.acceptChallenge(id, false, "");
            r.accepted = true;
            challenges.add(r);
            int left = credit - r.stake;
            state.put("credit", left);
            String json = Json.obj().put("credit", left).put("remainingTime", (int) Math.max(0, r.endsAt - now)).toString();
            return () -> {
                answers.acceptChallenge(id, true, json);
                answers.creditChanged(left);
            };
        });
    }

    /** Extra integer of the answer: 1 when the score settled an accepted challenge, else 0. */
    public void PXAsyncSubmitScore(int id, int score) {
        later(() -> {
            long now = now();
            rollOver();
            if (score > state.integer("dailyBest", 0)) state.put("dailyBest", score);
            if (score > state.integer("weeklyBest", 0)) state.put("weeklyBest", score);
            Challenges.Record r = challenges.accepted(now);
            if (r == null) {
                challenges.recordSentScore(score, now);
                String json = Json.obj().put("win", false).put("credit", credit()).put("stake", 0)
                        .put("challengeId", 0).toString();
                return () -> answers.submitScore(id, true, json, 0);
            }
            r.oneselfScore = score;
            boolean win = score > r.targetScore;
            r.status = win ? Challenges.WON : Challenges.LOST;
            challenges.add(r);
            if (win) {
                state.put("credit", credit() + 2 * r.stake);
                state.put("won", state.integer("won", 0) + 1);
            }
            int credit = credit();
            String json = Json.obj().put("win", win).put("credit", credit).put("stake", r.stake)
                    .put("challengeId", r.challengeId).toString();
            return () -> {
                answers.submitScore(id, true, json, 1);
                if (win) answers.creditChanged(credit);
            };
        });
    }

    public synchronized int PXGetUserBattleStatus() {
        return challenges.accepted(now()) != null ? 1 : 0;
    }

    public void PXAsyncGetChallengeRecord(int id, int challengeId) {
        later(() -> {
            long now = now();
            challenges.all(now);
            Challenges.Record r = challenges.find(challengeId);
            if (r == null) return () -> answers.challengeRecord(id, false, "");
            String json = r.toJson(now).toString();
            return () -> answers.challengeRecord(id, true, json);
        });
    }

    public void PXAsyncGetRecommendedTargets(int id) {
        later(() -> {
            Json.Arr a = Json.arr();
            for (int i = 0; i < 3; i++) {
                int uid = Ranking.FIRST_GENERATED_UID + 2 * i + 1;
                a.add(Json.obj().put("uid", uid).put("nickname", Challenges.nameOf(uid)).put("avatar", Ranking.avatarOf(uid)));
            }
            String json = a.toString();
            return () -> answers.recommendedTargets(id, true, json);
        });
    }

    public void PXShowLBSLayer(int page) {
        note("nearby page " + page + " shown");
    }

    public void PXHideLBSLayer() {}

    // ---- Sharing ----

    public void PXShareToSocial(int id, String imagePath, String content, String title) {
        note("shared \"" + title + "\"");
        later(() -> () -> answers.shareToSocial(id, true));
    }

    public void PXShareToOneSocial(int id, String a, String b, String c, String d) {
        later(() -> () -> answers.shareToOneSocial(id, true));
    }

    /** Succeeds when the picture exists. */
    public void PXSharePicture(int id, String channel, String imagePath) {
        later(() -> {
            boolean ok = imagePath != null && new java.io.File(imagePath).isFile();
            return () -> answers.sharePicture(id, ok);
        });
    }

    public boolean PXIsSocialAppInstall(String app) {
        return false;
    }

    public String PXGetAppURL() {
        return "desktop://app/marblerush";
    }

    // ---- Push notices ----

    public synchronized boolean PXIsDevicePushOpened() {
        return state.flag("push", true);
    }

    public synchronized void PXSetDevicePushOnOff(boolean on) {
        state.put("push", on);
        state.save();
    }

    public synchronized void PXCleanAllPush() {
        for (String k : state.keysWithPrefix("pushAt.")) state.remove(k);
        state.save();
    }

    public synchronized void PXDelayPush(String action, String body, String when) {
        state.put("pushAt." + action, when + " " + body);
        state.save();
    }

    public void PXRepeatedPush(String action, String body, int a, int b, boolean flag, String extra) {}

    public synchronized void PXCancelPush(String key) {
        state.remove("pushAt." + key);
        state.save();
    }

    /** A push notice the person asked for ("top", "challenge" with an id, "tag" with a tag). */
    public void deliverPush(String type, String value) {
        later(() -> () -> answers.receivePush(type, value == null ? "" : value));
    }

    // ---- Recommended games and advertisements ----

    private static final String[][] GAMES = {
        {"2", "Pocket Tower", "Stack the blocks as high as the sky allows. One tap drops, the wind decides, and every floor pays in stars."},
        {"3", "Tiny Orbit", "Steer a little moon around its planet, dodge the comets and collect the stardust that lights up the night."},
        {"4", "Paper Pond", "Fold a boat, find the current and race the ducks across the pond before the rain arrives."},
    };

    public void PXAsyncGetRecommendGameList(int id, int kind) {
        later(() -> {
            Json.Arr a = Json.arr();
            for (String[] g : GAMES)
                a.add(Json.obj().put("gameid", Integer.parseInt(g[0])).put("icon", Pictures.address("icon", "game" + g[0]))
                        .put("name", g[1]).put("url", "desktop://game/" + g[0]));
            String json = a.toString();
            return () -> answers.recommendGameList(id, true, json);
        });
    }

    public void PXShowRecommendGame() {
        note("recommended games shown");
    }

    /** The slots "platform1" and "game1" have advertisements; other positions answer false. */
    public void PXAsyncGetAD(int id, String position) {
        later(() -> {
            if (!"platform1".equals(position) && !"game1".equals(position)) return () -> answers.ad(id, false, "");
            Json.Arr games = Json.arr();
            for (int i = 0; i < 2; i++) {
                String[] g = GAMES[i];
                games.add(Json.obj().put("gameid", Integer.parseInt(g[0])).put("name", g[1])
                        .put("icon", Pictures.address("icon", "game" + g[0])).put("description", g[2])
                        .put("picture", Pictures.address("ad", "game" + g[0])));
            }
            Json.Arr platforms = Json.arr().add(Json.obj().put("picture", Pictures.address("ad", position)));
            String json = Json.obj().put("platforms", platforms).put("games", games).toString();
            return () -> answers.ad(id, true, json);
        });
    }

    public void PXShowAD(String position) {
        note("advertisement " + position + " shown");
    }

    // ---- Device ----

    public void PXTriggerBattleStart() {}

    public void PXTriggerScoreChange(int total, int added) {}

    public String PXGetDeviceID() {
        return deviceId;
    }

    public String PXGetLanguage() {
        return language;
    }

    /** What the device reports from now on. */
    public void setLanguage(String text) {
        language = text;
    }

    public void PXAsyncGetRemoteTime(int id) {
        later(() -> {
            String json = Json.obj().put("ts", (int) now()).put("delay", 0).toString();
            return () -> answers.remoteTime(id, true, json);
        });
    }

    public int PXGetTimeZone() {
        return TimeZone.getDefault().getRawOffset() / 3_600_000;
    }

    /** Pictures of the platform's own addresses come from local files; any other address fails. */
    public void PXAsyncLoadURLImage(int id, String url) {
        later(() -> {
            Path file = pictures.localFile(url);
            String u = url == null ? "" : url;
            if (file == null) return () -> answers.loadURLImage(id, false, "", u);
            String path = file.toAbsolutePath().toString();
            return () -> answers.loadURLImage(id, true, path, u);
        });
    }

    public void PXGotoGame(int gameid) {
        note("would open game " + gameid);
    }

    public String PXGetWriteFilePath() {
        String p = dataFolder.toAbsolutePath().toString();
        return p.endsWith("/") ? p : p + "/";
    }

    public void EvaluationGame() {
        note("rating page shown");
    }

    public void showMsgToast(String text) {
        note("toast: " + text);
    }

    // ---- Ad networks ----

    public synchronized void ADSInitAdmobBanner() {
        later(() -> () -> answers.adsEvent("ReceiveAdmobBanner"));
    }

    public synchronized void ADSAdmobShowBanner() {
        bannerShown = true;
    }

    public synchronized void ADSAdmobHideBanner() {
        bannerShown = false;
    }

    public synchronized boolean isBannerShown() {
        return bannerShown;
    }

    public void ADSInitAdmobInterstitial() {
        later(() -> {
            interstitialReady = true;
            return () -> answers.adsEvent("ReceiveAdmobInterstitial");
        });
    }

    public synchronized boolean ADSIsAdmobInterstitialReady() {
        return interstitialReady;
    }

    public synchronized void ADSAdmobShowInterstitial() {
        if (!interstitialReady) return;
        interstitialReady = false;
        note("interstitial shown");
        later(videoFrames / 2, () -> () -> answers.adsEvent("CloseAdmobInterstitial"));
        ADSInitAdmobInterstitial();
    }

    public void ADSInitAdmobVideo() {
        if (scenario.noVideos()) return;
        later(() -> {
            admobVideoReady = true;
            return () -> answers.adsEvent("ReceiveAdmobVedio");
        });
    }

    public synchronized boolean ADSIsAdmobVideoReady() {
        return admobVideoReady;
    }

    public synchronized void ADSAdmobPlayVideo() {
        if (!admobVideoReady) return;
        admobVideoReady = false;
        note("video playing");
        String end = scenario.videoEnd("AdmobVedio");
        later(scenario.videoFrames(videoFrames), () -> () -> answers.adsEvent(end));
        later(videoFrames + delay, () -> {
            admobVideoReady = true;
            return () -> answers.adsEvent("ReceiveAdmobVedio");
        });
    }

    public void ADSInitVungle() {
        if (scenario.noVideos()) return;
        later(() -> {
            vungleReady = true;
            return () -> answers.adsEvent("ReadyVungleVedio");
        });
    }

    public synchronized boolean ADSIsVunleVedioReady() {
        return vungleReady;
    }

    /**
     * The video completes after a short while (closes early or fails in the video scenarios);
     * another one is ready soon after.
     */
    public synchronized void ADSVunglePlayVedio() {
        if (!vungleReady) return;
        vungleReady = false;
        note("video playing");
        String end = scenario.videoEnd("VungleVedio");
        later(scenario.videoFrames(videoFrames), () -> () -> answers.adsEvent(end));
        later(videoFrames + delay, () -> {
            vungleReady = true;
            return () -> answers.adsEvent("ReadyVungleVedio");
        });
    }

    /** Writes what is remembered and stops the answer thread. */
    public synchronized void shutdown() {
        state.save();
        clock.stop();
    }
}
