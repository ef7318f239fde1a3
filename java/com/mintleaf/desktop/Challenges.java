package com.mintleaf.desktop;

import java.util.ArrayList;
import java.util.List;

/**
 * One-to-one score challenges, kept in the platform state. Status 0 is open (sent by the player
 * when `challenger`, else received), 1 won, 2 lost, 3 timed out. A received challenge that the
 * player accepted is settled by the next submitted score; a sent one is answered by its target
 * a while after the player has played for it.
 */
final class Challenges {
    static final int OPEN = 0, WON = 1, LOST = 2, TIMED_OUT = 3;
    static final int GAME_ID = 1;
    static final int LIFETIME_SECONDS = 24 * 3600;
    static final int ANSWER_AFTER_SECONDS = 120;

    static final class Record {
        int challengeId;
        boolean challenger;
        int target;
        String nickname = "";
        int stake;
        String manifesto = "";
        long endsAt;
        int oneselfScore;
        int targetScore;
        int status;
        boolean accepted;
        long answerAt;  // for a sent challenge the player has played: when the target answers

        Json.Obj toJson(long now) {
            int remaining = status == OPEN ? (int) Math.max(0, endsAt - now) : 0;
            return Json.obj().put("challengeId", challengeId).put("challenger", challenger).put("target", target)
                    .put("nickname", nickname).put("icon", Ranking.avatarOf(target)).put("stake", stake)
                    .put("manifesto", manifesto).put("remainingTime", remaining).put("oneselfScore", oneselfScore)
                    .put("targetScore", targetScore).put("status", status).put("gameid", GAME_ID);
        }
    }

    private final PlatformState state;

    Challenges(PlatformState state) {
        this.state = state;
    }

    /** Records of every status, for a first start. */
    void seed(long now) {
        add(make(1, true, 1002, 10, "Catch me if you can", now + LIFETIME_SECONDS, 0, 0, OPEN));
        add(make(2, false, 1003, 5, "Beat this!", now + 6 * 3600, 0, 12, OPEN));
        add(make(3, true, 1004, 8, "Easy win", 0, 31, 18, WON));
        add(make(4, false, 1005, 6, "Try again", 0, 9, 27, LOST));
        add(make(5, true, 1006, 4, "Anyone there?", 0, 14, 0, TIMED_OUT));
        state.put("challenge.next", 6);
    }

    private static Record make(int id, boolean challenger, int target, int stake, String manifesto, long endsAt,
                               int own, int theirs, int status) {
        Record r = new Record();
        r.challengeId = id;
        r.challenger = challenger;
        r.target = target;
        r.nickname = nameOf(target);
        r.stake = stake;
        r.manifesto = manifesto;
        r.endsAt = endsAt;
        r.oneselfScore = own;
        r.targetScore = theirs;
        r.status = status;
        return r;
    }

    static String nameOf(int uid) {
        int i = uid - Ranking.FIRST_GENERATED_UID;
        return i >= 0 && i < Ranking.NAMES.length ? Ranking.NAMES[i] : "Player" + uid;
    }

    Record invite(int target, String manifesto, int stake, long now) {
        int id = state.integer("challenge.next", 1);
        state.put("challenge.next", id + 1);
        Record r = make(id, true, target, stake, manifesto == null ? "" : manifesto, now + LIFETIME_SECONDS, 0, 0, OPEN);
        add(r);
        return r;
    }

    Record find(int id) {
        String p = "challenge." + id + ".";
        if (!state.has(p + "status")) return null;
        Record r = new Record();
        r.challengeId = id;
        r.challenger = state.flag(p + "challenger", false);
        r.target = state.integer(p + "target", 0);
        r.nickname = state.text(p + "nickname", "");
        r.stake = state.integer(p + "stake", 0);
        r.manifesto = state.text(p + "manifesto", "");
        r.endsAt = state.number(p + "endsAt", 0);
        r.oneselfScore = state.integer(p + "oneselfScore", 0);
        r.targetScore = state.integer(p + "targetScore", 0);
        r.status = state.integer(p + "status", OPEN);
        r.accepted = state.flag(p + "accepted", false);
        r.answerAt = state.number(p + "answerAt", 0);
        return r;
    }

    void add(Record r) {
        String p = "challenge." + r.challengeId + ".";
        state.put(p + "challenger", r.challenger);
        state.put(p + "target", r.target);
        state.put(p + "nickname", r.nickname);
        state.put(p + "stake", r.stake);
        state.put(p + "manifesto", r.manifesto);
        state.put(p + "endsAt", r.endsAt);
        state.put(p + "oneselfScore", r.oneselfScore);
        state.put(p + "targetScore", r.targetScore);
        state.put(p + "status", r.status);
        state.put(p + "accepted", r.accepted);
        state.put(p + "answerAt", r.answerAt);
    }

    /** All records, oldest first, after moving on those whose time has come. */
    List<Record> all(long now) {
        List<Record> out = new ArrayList<>();
        int next = state.integer("challenge.next", 1);
        for (int id = 1; id < next; id++) {
            Record r = find(id);
            if (r == null) continue;
            if (settleByTime(r, now)) add(r);
            out.add(r);
        }
        return out;
    }

    /** Open challenges that ran out time out; a sent one that the player played gets its answer. */
    private boolean settleByTime(Record r, long now) {
        if (r.status != OPEN) return false;
        if (r.challenger && r.answerAt > 0 && now >= r.answerAt) {
            r.targetScore = 10 + Math.floorMod(r.challengeId * 37 + r.oneselfScore, 40);
            r.status = r.oneselfScore > r.targetScore ? WON : LOST;
            return true;
        }
        if (now >= r.endsAt && !r.accepted) {
            r.status = TIMED_OUT;
            return true;
        }
        return false;
    }

    /** The received challenge the player accepted and has not played yet, or null. */
    Record accepted(long now) {
        for (Record r : all(now))
            if (r.status == OPEN && !r.challenger && r.accepted) return r;
        return null;
    }

    boolean hasNewMessage(long now) {
        for (Record r : all(now))
            if (r.status == OPEN && !r.challenger && !r.accepted) return true;
        return false;
    }

    /** The player has played a run: the first sent challenge still waiting for the player's score takes it. */
    void recordSentScore(int score, long now) {
        for (Record r : all(now)) {
            if (r.status == OPEN && r.challenger && r.answerAt == 0) {
                r.oneselfScore = score;
                r.answerAt = now + ANSWER_AFTER_SECONDS;
                add(r);
                return;
            }
        }
    }

    Json.Arr toJson(long now) {
        Json.Arr a = Json.arr();
        for (Record r : all(now)) a.add(r.toJson(now));
        return a;
    }
}
