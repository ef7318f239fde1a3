package com.mintleaf.desktop;

import java.time.DayOfWeek;
import java.time.Instant;
import java.time.LocalDate;
import java.time.ZoneId;
import java.time.ZonedDateTime;
import java.time.temporal.TemporalAdjusters;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;

/**
 * The daily and weekly score rankings: the player among generated players whose scores are
 * fixed for each day and week, and the rewards of each rank.
 */
final class Ranking {
    static final String[] NAMES = {"Mia", "Leo", "Ava", "Noah", "Zoe", "Kai", "Ivy", "Max", "Lily"};
    static final int FIRST_GENERATED_UID = 1001;

    /** One line of a ranking. */
    static final class Entry {
        final int uid;
        final String name;
        final int score;
        final boolean guest;
        final int gender;
        int rank;

        Entry(int uid, String name, int score, boolean guest, int gender) {
            this.uid = uid;
            this.name = name;
            this.score = score;
            this.guest = guest;
            this.gender = gender;
        }

        Json.Obj toJson() {
            return Json.obj().put("uid", uid).put("name", name).put("score", score).put("rank", rank)
                    .put("avatar", avatarOf(uid)).put("gender", gender).put("guest", guest);
        }
    }

    private Ranking() {}

    static String avatarOf(int uid) {
        return Pictures.address("avatar", Integer.toString(Math.floorMod(uid, 10)));
    }

    static long dayIndex(long epochSeconds) {
        return Math.floorDiv(epochSeconds + offsetSeconds(epochSeconds), 86400L);
    }

    /** Weeks start on Monday (day 0 of the epoch was a Thursday). */
    static long weekIndex(long epochSeconds) {
        return Math.floorDiv(dayIndex(epochSeconds) + 3, 7L);
    }

    /** Seconds until the next Monday 00:00 local time. */
    static int secondsToWeekly(long epochSeconds) {
        ZonedDateTime now = Instant.ofEpochSecond(epochSeconds).atZone(ZoneId.systemDefault());
        LocalDate next = now.toLocalDate().with(TemporalAdjusters.next(DayOfWeek.MONDAY));
        long end = next.atStartOfDay(ZoneId.systemDefault()).toEpochSecond();
        return (int) Math.max(0, end - epochSeconds);
    }

    private static long offsetSeconds(long epochSeconds) {
        return ZoneId.systemDefault().getRules().getOffset(Instant.ofEpochSecond(epochSeconds)).getTotalSeconds();
    }

    static int generatedScore(long period, int index, boolean weekly) {
        Random r = new Random(period * 131L + index * 7L + (weekly ? 1 : 0));
        return weekly ? 20 + r.nextInt(180) : 5 + r.nextInt(80);
    }

    /** Everyone of the period, best first; the player is ranked after generated players of the same score. */
    static List<Entry> entries(long period, boolean weekly, int playerUid, String playerName, int playerScore,
                               boolean playerGuest) {
        List<Entry> all = new ArrayList<>();
        for (int i = 0; i < NAMES.length; i++)
            all.add(new Entry(FIRST_GENERATED_UID + i, NAMES[i], generatedScore(period, i, weekly), i % 4 == 3, i % 2));
        all.sort((a, b) -> Integer.compare(b.score, a.score));
        Entry me = new Entry(playerUid, playerName, playerScore, playerGuest, 1);
        int at = 0;
        while (at < all.size() && all.get(at).score >= playerScore) at++;
        all.add(at, me);
        for (int i = 0; i < all.size(); i++) all.get(i).rank = i + 1;
        return all;
    }

    static int rankOf(long period, boolean weekly, int playerScore) {
        int rank = 1;
        for (int i = 0; i < NAMES.length; i++)
            if (generatedScore(period, i, weekly) >= playerScore) rank++;
        return rank;
    }

    static Json.Arr toJson(List<Entry> entries, int limit) {
        Json.Arr a = Json.arr();
        for (int i = 0; i < entries.size() && i < limit; i++) a.add(entries.get(i).toJson());
        return a;
    }

    /** Credits (resource "1100") for a rank; weekly rewards are three times the daily ones. */
    static int credits(int rank, boolean weekly) {
        int daily = rank == 1 ? 50 : rank == 2 ? 30 : rank == 3 ? 20 : rank <= 10 ? 10 : 5;
        return weekly ? daily * 3 : daily;
    }

    /** The second resource ("1101") for a rank. */
    static int extraResource(int rank, boolean weekly) {
        int daily = rank <= 3 ? 4 - rank : rank <= 10 ? 1 : 0;
        return weekly ? daily * 3 : daily;
    }

    static Json.Obj resources(int rank, boolean weekly) {
        return Json.obj().put("1100", credits(rank, weekly)).put("1101", extraResource(rank, weekly));
    }
}
