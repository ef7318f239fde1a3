package com.mintleaf.desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/** Checks of the simulated platform on its own, without the native library. */
public final class PlatformChecks {
    private static final int DELAY = 3;
    private static final int VIDEO = 10;

    /** Records every answer as "name id ok ..." with the thread it came on. */
    static final class Recorder implements PlatformAnswers {
        final List<String> lines = new ArrayList<>();
        final List<String> threads = new ArrayList<>();

        private synchronized void add(String line) {
            lines.add(line);
            threads.add(Thread.currentThread().getName());
        }

        synchronized String take() {
            String out = String.join("\n", lines);
            lines.clear();
            return out;
        }

        @Override public void otherUserInfo(int id, boolean ok, String json) { add("otherUserInfo " + id + " " + ok + " " + json); }
        @Override public void consumeCredit(int id, boolean ok, String text) { add("consumeCredit " + id + " " + ok); }
        @Override public void setUserKV(int id, boolean ok, String text) { add("setUserKV " + id + " " + ok + " " + text); }
        @Override public void getUserKV(int id, boolean ok, String text) { add("getUserKV " + id + " " + ok + " " + text); }
        @Override public void isUsedFreeRevive(int id, boolean ok, String json) { add("isUsedFreeRevive " + id + " " + ok + " " + json); }
        @Override public void markFreeReviveUsed(int id, boolean ok, String json) { add("markFreeReviveUsed " + id + " " + ok + " " + json); }
        @Override public void refreshUserBrief(int id, boolean ok, String json) { add("refreshUserBrief " + id + " " + ok + " " + json); }
        @Override public void rankList(int id, boolean ok, boolean flag, String json) { add("rankList " + id + " " + ok + " " + json); }
        @Override public void drawRankReward(int id, boolean ok, String json) { add("drawRankReward " + id + " " + ok + " " + json); }
        @Override public void rankingAward(int id, boolean ok, String json) { add("rankingAward " + id + " " + ok + " " + json); }
        @Override public void rankingBetterAward(int id, boolean ok, boolean flag, String json) { add("rankingBetterAward " + id + " " + ok + " " + flag + " " + json); }
        @Override public void takeAwardsAndGetRankingList(int id, boolean ok, String json) { add("takeAwards " + id + " " + ok + " " + json); }
        @Override public void challengeRecordList(int id, boolean ok, String json) { add("challengeRecordList " + id + " " + ok + " " + json); }
        @Override public void inviteChallenge(int id, boolean ok, String json) { add("inviteChallenge " + id + " " + ok + " " + json); }
        @Override public void acceptChallenge(int id, boolean ok, String json) { add("acceptChallenge " + id + " " + ok + " " + json); }
        @Override public void submitScore(int id, boolean ok, String json, int extra) { add("submitScore " + id + " " + ok + " " + extra + " " + json); }
        @Override public void challengeRecord(int id, boolean ok, String json) { add("challengeRecord " + id + " " + ok + " " + json); }
        @Override public void recommendedTargets(int id, boolean ok, String json) { add("recommendedTargets " + id + " " + ok + " " + json); }
        @Override public void shareToSocial(int id, boolean ok) { add("shareToSocial " + id + " " + ok); }
        @Override public void shareToOneSocial(int id, boolean ok) { add("shareToOneSocial " + id + " " + ok); }
        @Override public void sharePicture(int id, boolean ok) { add("sharePicture " + id + " " + ok); }
        @Override public void recommendGameList(int id, boolean ok, String json) { add("recommendGameList " + id + " " + ok + " " + json); }
        @Override public void ad(int id, boolean ok, String json) { add("ad " + id + " " + ok + " " + json); }
        @Override public void loadURLImage(int id, boolean ok, String localPath, String url) { add("loadURLImage " + id + " " + ok + " " + localPath); }
        @Override public void remoteTime(int id, boolean ok, String json) { add("remoteTime " + id + " " + ok + " " + json); }
        @Override public void closeUserCenter() { add("closeUserCenter"); }
        @Override public void loginStateChanged(int state) { add("loginStateChanged " + state); }
        @Override public void creditChanged(int credit) { add("creditChanged " + credit); }
        @Override public void closeLBSByChallenge(int value) { add("closeLBSByChallenge " + value); }
        @Override public void shakeFindUser(String text) { add("shakeFindUser " + text); }
        @Override public void defaultPageAcceptedChallenge(String json) { add("defaultPageAcceptedChallenge " + json); }
        @Override public void defaultPageInvitedChallenge(String json) { add("defaultPageInvitedChallenge " + json); }
        @Override public void receivePush(String type, String value) { add("receivePush " + type + " " + value); }
        @Override public void acceptMission() { add("acceptMission"); }
        @Override public void adsEvent(String message) { add("adsEvent " + message); }
    }

    private static int passed, failed;
    private static long frame;

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    private static void expect(String actual, String expected, String what) {
        check(actual.equals(expected), what + "\n  expected: " + expected + "\n  actual:   " + actual);
    }

    private static final class World {
        final Path dir;
        final AnswerClock clock = new AnswerClock();
        final Recorder rec = new Recorder();
        final SimulatedPlatform p;

        World(Path dir) {
            this.dir = dir;
            p = new SimulatedPlatform(dir, "en", clock, rec, DELAY, VIDEO);
        }

        /** Steps `n` frames and returns what was answered meanwhile. */
        String run(int n) {
            for (int i = 0; i < n; i++) clock.advanceTo(++frame);
            return rec.take();
        }

        void close() {
            p.shutdown();
        }
    }

    /** Every member name in a JSON text, at any depth. */
    static Set<String> keys(String json) {
        Set<String> out = new TreeSet<>();
        Matcher m = Pattern.compile("\"([A-Za-z0-9_]+)\":").matcher(json);
        while (m.find()) out.add(m.group(1));
        return out;
    }

    static Set<String> set(String... names) {
        return new TreeSet<>(Arrays.asList(names));
    }

    static String jsonOf(String line) {
        int brace = line.indexOf('{'), bracket = line.indexOf('[');
        int at = brace < 0 ? bracket : bracket < 0 ? brace : Math.min(brace, bracket);
        return at < 0 ? "" : line.substring(at);
    }

    static void creditIsRefusedBelowZero(Path dir) {
        World w = new World(dir);
        w.p.PXAsyncConsumeCredit(1, 60, "revive");
        expect(w.run(DELAY - 1), "", "no answer before the delay");
        expect(w.run(1), "consumeCredit 1 true\ncreditChanged 40", "60 of 100 credits");
        check(w.rec.threads.stream().allMatch("PlatformAnswers"::equals), "answers come on the answer thread");
        w.p.PXAsyncConsumeCredit(2, 41, "buy Mia");
        expect(w.run(DELAY), "consumeCredit 2 false", "41 of 40 credits are refused");
        w.p.PXAsyncConsumeCredit(3, -5, "revive");
        expect(w.run(DELAY), "consumeCredit 3 false", "a negative amount is refused");
        w.p.PXAsyncConsumeCredit(4, 40, "revive");
        w.p.PXAsyncConsumeCredit(5, 1, "revive");
        expect(w.run(DELAY), "consumeCredit 4 true\ncreditChanged 0\nconsumeCredit 5 false", "down to zero, no further");
        check(w.p.PXGetCurrentCredit() == 0, "balance 0");
        w.close();
        World again = new World(dir);
        check(again.p.PXGetCurrentCredit() == 0, "the balance is remembered in the data folder");
        again.close();
    }

    static void answersCarryTheMembersTheGameReads(Path dir) {
        World w = new World(dir);
        Set<String> rankUser = set("uid", "name", "score", "rank", "avatar", "gender", "guest");
        w.p.PXAsyncRankList(1);
        Set<String> rank = new TreeSet<>(rankUser);
        rank.addAll(set("timeToWeekly", "ranks"));
        expect(keys(jsonOf(w.run(DELAY))).toString(), rank.toString(), "rank list members");

        Set<String> award = new TreeSet<>(rankUser);
        award.addAll(set("daily", "rank", "isZeroNoAward", "resources", "1100", "1101", "weekly", "timeToWeekly", "ranks"));
        check(w.p.PXHasUnclaimeRankingReward(), "a first start has a reward to claim");
        w.p.PXAsyncTakeAwardsAndGetRankingList(2);
        String taken = w.run(DELAY);
        expect(keys(jsonOf(taken.split("\n")[0])).toString(), award.toString(), "award and ranking members");
        check(taken.contains("creditChanged 130"), "the daily reward of rank 2 adds 30 credits: " + taken);
        check(!w.p.PXHasUnclaimeRankingReward(), "claimed once");

        w.p.PXAsyncGetChallengeRecordList(3);
        String records = w.run(DELAY);
        expect(keys(jsonOf(records)).toString(), set("challengeId", "challenger", "target", "nickname", "icon", "stake",
                "manifesto", "remainingTime", "oneselfScore", "targetScore", "status", "gameid").toString(),
                "challenge record members");
        for (int status = 0; status <= 3; status++)
            check(records.contains("\"status\":" + status), "a challenge of status " + status);

        w.p.PXAsyncGetAD(4, "platform1");
        w.p.PXAsyncGetAD(5, "game1");
        w.p.PXAsyncGetAD(6, "elsewhere");
        String[] ads = w.run(DELAY).split("\n");
        expect(keys(jsonOf(ads[0])).toString(),
                set("platforms", "picture", "games", "gameid", "name", "icon", "description").toString(), "ad members");
        check(ads[1].startsWith("ad 5 true"), "slot game1");
        expect(ads[2], "ad 6 false ", "an unknown slot answers false");

        expect(keys(w.p.PXGetMyUserDetailInfo()).toString(), set("achievement", "avatar", "gender", "uid", "nickname",
                "guest", "credit", "won", "signature").toString(), "user detail members");
        w.close();
    }

    static void acceptedChallengeIsSettledByTheNextScore(Path dir) {
        World w = new World(dir);
        w.p.PXAsyncAcceptChallenge(1, 2);
        expect(keys(jsonOf(w.run(DELAY))).toString(), set("credit", "remainingTime").toString(), "accept members");
        check(w.p.PXGetUserBattleStatus() == 1, "in a challenge after accepting");
        w.p.PXAsyncAcceptChallenge(2, 2);
        expect(w.run(DELAY), "acceptChallenge 2 false ", "a challenge is accepted once");
        w.p.PXAsyncSubmitScore(3, 20);
        String submit = w.run(DELAY);
        check(submit.startsWith("submitScore 3 true 1 {\"win\":true,\"credit\":105,\"stake\":5,\"challengeId\":2}"),
                "beating 12 with a stake of 5 wins 10 credits: " + submit);
        check(w.p.PXGetUserBattleStatus() == 0, "settled");
        w.p.PXAsyncSubmitScore(4, 3);
        check(w.run(DELAY).startsWith("submitScore 4 true 0 "), "a plain score answers kind 0");
        w.p.PXAsyncIntiveChallenge(5, 1001, "go", 1000);
        expect(w.run(DELAY), "inviteChallenge 5 false ", "a stake above the balance is refused");
        w.close();
    }

    static void picturesComeFromLocalFilesOnly(Path dir) {
        World w = new World(dir);
        w.p.PXAsyncLoadURLImage(1, "desktop://avatar/3.png");
        w.p.PXAsyncLoadURLImage(2, "desktop://avatar/../../x.png");
        w.p.PXAsyncLoadURLImage(3, "file:///etc/hostname");
        String[] lines = w.run(DELAY).split("\n");
        String prefix = "loadURLImage 1 true ";
        check(lines[0].startsWith(prefix), "a platform address loads: " + lines[0]);
        Path file = Path.of(lines[0].substring(prefix.length()));
        try {
            byte[] head = Arrays.copyOf(Files.readAllBytes(file), 4);
            check(file.startsWith(dir.resolve("pictures")) && head[1] == 'P' && head[2] == 'N' && head[3] == 'G',
                    "a PNG file in the picture folder");
        } catch (IOException e) {
            check(false, "picture readable: " + e);
        }
        expect(lines[1], "loadURLImage 2 false ", "a path in the address is refused");
        expect(lines[2], "loadURLImage 3 false ", "another scheme is refused");
        w.close();
    }

    static void rewardedVideoCompletesAfterItsLength(Path dir) {
        World w = new World(dir);
        w.p.ADSVunglePlayVedio();
        expect(w.run(VIDEO + DELAY), "", "nothing plays before a video is ready");
        w.p.ADSInitVungle();
        expect(w.run(DELAY), "adsEvent ReadyVungleVedio", "ready after loading");
        check(w.p.ADSIsVunleVedioReady(), "ready");
        w.p.ADSVunglePlayVedio();
        check(!w.p.ADSIsVunleVedioReady(), "playing");
        expect(w.run(VIDEO - 1), "", "still playing");
        expect(w.run(1), "adsEvent CompletedVungleVedio", "completed");
        expect(w.run(DELAY), "adsEvent ReadyVungleVedio", "the next one is ready");
        w.close();
    }

    static void signingInAndOut(Path dir) {
        World w = new World(dir);
        check(w.p.PXIsGuestLoggin() && !w.p.PXIsAccountLoggin(), "a guest at first");
        w.p.PXShowLoginLayer();
        expect(w.run(DELAY), "loginStateChanged 1\ncreditChanged 100", "signed in");
        check(w.p.PXIsAccountLoggin(), "with an account");
        w.p.PXLogout();
        expect(w.run(DELAY), "loginStateChanged 0", "signed out");
        check(w.p.PXIsGuestLoggin(), "a guest again");
        w.close();
    }

    /** "scenario" in platform.properties chooses the scenario; an unknown one plays the default. */
    static void theScenarioComesFromTheProperties(Path dir) throws Exception {
        World first = new World(dir);
        check(first.p.scenario() == PlatformScenario.DEFAULT, "no key: the default");
        first.close();
        Files.writeString(dir.resolve(PlatformState.FILE_NAME),
                Files.readString(dir.resolve(PlatformState.FILE_NAME)) + "scenario=weekly-long\n");
        World second = new World(dir);
        check(second.p.scenario() == PlatformScenario.WEEKLY_LONG, "scenario=weekly-long is read");
        int credit = second.p.PXGetCurrentCredit();
        second.p.PXAsyncTakeAwardsAndGetRankingList(1);
        String line = second.run(DELAY);
        check(line.startsWith("takeAwards 1 true ") && line.contains("\"1100\":30"), "the weekly-long reward: " + line);
        second.close();
        World third = new World(dir);
        check(third.p.PXGetCurrentCredit() == credit && third.p.PXHasUnclaimeRankingReward(),
                "a scenario's reward claims nothing");
        third.close();
        Files.writeString(dir.resolve(PlatformState.FILE_NAME), "seeded=true\nscenario=no-such\n");
        World fourth = new World(dir);
        check(fourth.p.scenario() == PlatformScenario.DEFAULT, "an unknown name plays the default");
        fourth.close();
    }

    /** The device id outlives platform.properties; an older folder keeps the id it had there. */
    static void theDeviceIdSurvivesALostPlatformState(Path dir) throws Exception {
        World first = new World(dir);
        String id = first.p.PXGetDeviceID();
        first.close();
        check(!id.isEmpty(), "a device id");
        Files.delete(dir.resolve(PlatformState.FILE_NAME));
        World second = new World(dir);
        check(second.p.PXGetDeviceID().equals(id), "the same id without platform.properties");
        second.close();
        Files.delete(dir.resolve(DeviceId.FILE_NAME));
        Files.writeString(dir.resolve(PlatformState.FILE_NAME), "seeded=true\ndeviceId=older-folder-id\n");
        World third = new World(dir);
        check(third.p.PXGetDeviceID().equals("older-folder-id"), "an older folder's id is kept");
        third.close();
        check(Files.readString(dir.resolve(DeviceId.FILE_NAME)).trim().equals("older-folder-id"), "and written once");
    }

    /**
     * A device-id file without a valid id in it (what a full disk leaves, damage, a FIFO, a link to
     * a device, a huge file) is read without waiting or filling memory, kept aside and replaced by
     * a new id that the next start reads back.
     */
    static void aDeviceIdFileWithoutAnIdIsKeptAsideAndReplaced(Path dir) throws Exception {
        Path file = dir.resolve(DeviceId.FILE_NAME);
        String[] cases = {"empty", "blank", "binary", "fifo", "link to /dev/zero", "huge", "folder"};
        for (String c : cases) {
            switch (c) {
                case "empty": Files.write(file, new byte[0]); break;
                case "blank": Files.writeString(file, " \n\n"); break;
                case "binary": Files.write(file, new byte[] {0, (byte) 0xff, 10, 7}); break;
                case "fifo": new ProcessBuilder("mkfifo", file.toString()).start().waitFor(); break;
                case "link to /dev/zero": Files.createSymbolicLink(file, Path.of("/dev/zero")); break;
                case "huge": Files.write(file, new byte[300 * 1024]); break;
                default: Files.createDirectories(file.resolve("inside")); break;
            }
            World first = new World(dir);
            String id = first.p.PXGetDeviceID();
            first.close();
            check(id.matches("[0-9a-f-]{36}"), c + ": a new id, not \"" + id + "\"");
            check(Files.isRegularFile(file, LinkOption.NOFOLLOW_LINKS)
                    && Files.readString(file).trim().equals(id), c + ": written in place");
            long aside;
            try (var list = Files.list(dir)) {
                aside = list.filter(f -> f.getFileName().toString().startsWith(DeviceId.FILE_NAME + ".bad-")).count();
            }
            check(aside == 1, c + ": what was there is kept aside");
            World second = new World(dir);
            check(second.p.PXGetDeviceID().equals(id), c + ": the next start reads it back");
            second.close();
            deleteTree(dir);
            Files.createDirectories(dir);
        }
    }

    /** A start that cannot write its id keeps it in platform.properties: the next one has it. */
    static void anIdThatCannotBeWrittenIsKeptForTheNextStart(Path dir) throws Exception {
        Path blocker = dir.resolve(DeviceId.FILE_NAME + ".tmp");
        Files.createDirectories(blocker.resolve("inside"));  // the temporary name cannot be made
        World first = new World(dir);
        String id = first.p.PXGetDeviceID();
        first.close();
        check(!Files.exists(dir.resolve(DeviceId.FILE_NAME)), "no id file could be written");
        deleteTree(blocker);
        World second = new World(dir);
        check(second.p.PXGetDeviceID().equals(id), "the next start keeps the id of the first");
        second.close();
        check(Files.readString(dir.resolve(DeviceId.FILE_NAME)).trim().equals(id), "and now writes it");
    }

    static void deleteTree(Path dir) throws IOException {
        if (!Files.exists(dir, LinkOption.NOFOLLOW_LINKS)) return;
        try (var walk = Files.walk(dir)) {
            for (Path p : walk.sorted(Comparator.reverseOrder()).toList()) Files.delete(p);
        }
    }

    interface Check {
        void run(Path dir) throws Exception;
    }

    private static void inFreshFolder(Check c) throws Exception {
        Path dir = Files.createTempDirectory("platform-checks");
        try {
            c.run(dir);
        } finally {
            try (Stream<Path> walk = Files.walk(dir)) {
                walk.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
    }

    public static void main(String[] args) throws Exception {
        inFreshFolder(PlatformChecks::creditIsRefusedBelowZero);
        inFreshFolder(PlatformChecks::theDeviceIdSurvivesALostPlatformState);
        inFreshFolder(PlatformChecks::aDeviceIdFileWithoutAnIdIsKeptAsideAndReplaced);
        inFreshFolder(PlatformChecks::anIdThatCannotBeWrittenIsKeptForTheNextStart);
        inFreshFolder(PlatformChecks::answersCarryTheMembersTheGameReads);
        inFreshFolder(PlatformChecks::acceptedChallengeIsSettledByTheNextScore);
        inFreshFolder(PlatformChecks::picturesComeFromLocalFilesOnly);
        inFreshFolder(PlatformChecks::rewardedVideoCompletesAfterItsLength);
        inFreshFolder(PlatformChecks::signingInAndOut);
        inFreshFolder(PlatformChecks::theScenarioComesFromTheProperties);
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
