package com.mintleaf.desktop;

import java.util.ArrayList;
import java.util.List;

/**
 * A named way for the platform to answer the ranking, reward and rules requests, or to end its
 * rewarded videos, so that every reaction of the rank panel and of the revive offer can be
 * brought about at will and the same way in every run. Chosen
 * with the host's --platform-scenario or the key "scenario" of platform.properties; "default" is
 * the ordinary game. Apart from "default", a scenario's reward answers are fixed: they claim
 * nothing, so they come again on every request, and they leave the remembered state alone.
 */
public enum PlatformScenario {
    DEFAULT("default"),
    EMPTY_RANKING("empty-ranking"),
    NOT_RANKED("not-ranked"),
    GUEST("guest"),
    RESET_NOW("reset-now"),
    RESET_SOON("reset-soon"),
    RESET_OVERDUE("reset-overdue"),
    REWARDS_NONE("rewards-none"),
    REWARDS_DAILY("rewards-daily"),
    REWARDS_DAILY_ZERO("rewards-daily-zero"),
    REWARDS_ZERO("rewards-zero"),
    REWARDS_WEEKLY_ZERO("rewards-weekly-zero"),
    REWARDS_BOTH("rewards-both"),
    REWARDS_WEEKLY("rewards-weekly"),
    WEEKLY_LONG("weekly-long"),
    WEEKLY_WITHOUT_PLAYER("weekly-no-player"),
    RULES_ODD("rules-odd"),
    POOR("poor"),
    FAILURES("failures"),
    SLOW("slow"),
    VIDEO_CLOSED("video-closed"),
    VIDEO_FAILS("video-fails"),
    VIDEO_NONE("video-none");

    /** Frames before an answer in "slow". */
    static final int SLOW_FRAMES = 30;
    /** "reset-soon": the week ends this many frames after the first answer that tells the time. */
    static final int RESET_SOON_FRAMES = 60;
    static final int WEEK_SECONDS = 7 * 86400;

    public final String label;

    PlatformScenario(String label) {
        this.label = label;
    }

    /** The scenario of that name, or null. */
    public static PlatformScenario named(String name) {
        for (PlatformScenario s : values())
            if (s.label.equals(name)) return s;
        return null;
    }

    public static String labels() {
        List<String> out = new ArrayList<>();
        for (PlatformScenario s : values()) out.add(s.label);
        return String.join(", ", out);
    }

    /** Whether the ranking, reward and rules requests fail (`ok` false, no text). */
    boolean fails() {
        return this == FAILURES;
    }

    /**
     * The message that ends a rewarded video of the network whose messages end in `network`
     * ("AdmobVedio", "VungleVedio"): completed, or closed early or failed in the video scenarios.
     */
    String videoEnd(String network) {
        switch (this) {
            case VIDEO_CLOSED: return "Close" + network;
            case VIDEO_FAILS: return "Failed" + network;
            default: return "Completed" + network;
        }
    }

    /** Whether no rewarded video ever becomes ready ("video-none"): the game says so to the player. */
    boolean noVideos() {
        return this == VIDEO_NONE;
    }

    /** Frames a rewarded video plays before its end message, given the usual length. */
    int videoFrames(int usual) {
        switch (this) {
            case VIDEO_CLOSED: return usual / 2;
            case VIDEO_FAILS: return 1;
            default: return usual;
        }
    }

    /** Frames before any answer, given the usual delay. */
    int delay(int usual) {
        return this == SLOW ? SLOW_FRAMES : usual;
    }

    /** Whether the rewards are fixed by the scenario rather than earned. */
    boolean fixedRewards() {
        switch (this) {
            case REWARDS_NONE: case REWARDS_DAILY: case REWARDS_DAILY_ZERO: case REWARDS_ZERO:
            case REWARDS_WEEKLY_ZERO: case REWARDS_BOTH: case REWARDS_WEEKLY: case WEEKLY_LONG:
            case WEEKLY_WITHOUT_PLAYER: case POOR: case EMPTY_RANKING: case NOT_RANKED:
                return true;
            default:
                return false;
        }
    }

    /** The "daily" block of the take-awards answer of a fixed-reward scenario (empty: none). */
    Json.Obj dailyBlock() {
        switch (this) {
            case REWARDS_DAILY: case REWARDS_WEEKLY_ZERO: case REWARDS_BOTH:
                return block(1, 50, 3).put("isZeroNoAward", false);
            case REWARDS_DAILY_ZERO:
                // A period ended at score zero: the flag says so, and the amounts are not to be read.
                return block(10, 10, 1).put("isZeroNoAward", true);
            case REWARDS_ZERO: case POOR:
                return block(10, 0, 0).put("isZeroNoAward", false);
            default:
                return Json.obj();
        }
    }

    /** Weekly rank and credits of a fixed-reward scenario; rank 0 means no weekly block. */
    int weeklyRank() {
        switch (this) {
            case REWARDS_ZERO: case REWARDS_WEEKLY_ZERO: case POOR: return 10;
            case REWARDS_BOTH: case REWARDS_WEEKLY: return 1;
            case WEEKLY_LONG: return 11;
            case WEEKLY_WITHOUT_PLAYER: return 20;
            default: return 0;
        }
    }

    int weeklyCredits() {
        switch (this) {
            case REWARDS_BOTH: case REWARDS_WEEKLY: return 300;
            case WEEKLY_LONG: return 30;
            case WEEKLY_WITHOUT_PLAYER: return 15;
            default: return 0;
        }
    }

    /** Length of the past week's final ranking: 15 in "weekly-long", 12 without the player, else 3. */
    int weeklyRankingLength() {
        return this == WEEKLY_LONG ? 15 : this == WEEKLY_WITHOUT_PLAYER ? 12 : 3;
    }

    static Json.Obj block(int rank, int credits, int extra) {
        return Json.obj().put("rank", rank).put("resources", Json.obj().put("1100", credits).put("1101", extra));
    }

    /**
     * The past week's final ranking: `length` lines, best first, with the player at `playerRank`
     * when that is within the list; the others are generated.
     */
    static List<Ranking.Entry> pastWeek(int length, int playerUid, String playerName, int playerRank, boolean playerGuest) {
        List<Ranking.Entry> out = new ArrayList<>();
        int other = 0;
        for (int rank = 1; rank <= length; rank++) {
            int score = 400 - 20 * rank;
            Ranking.Entry e;
            if (rank == playerRank) {
                e = new Ranking.Entry(playerUid, playerName, score, playerGuest, 1);
            } else {
                int i = other++;
                e = new Ranking.Entry(Ranking.FIRST_GENERATED_UID + i, Ranking.NAMES[i % Ranking.NAMES.length]
                        + (i < Ranking.NAMES.length ? "" : " " + (i / Ranking.NAMES.length + 1)), score, i % 4 == 3, i % 2);
            }
            e.rank = rank;
            out.add(e);
        }
        return out;
    }
}
