/*
 * Turns short record descriptions into the JSON replies and structs that challenge code consumes,
 * and gives the tests a fixture to deliver them. A test writes Record values, passes them through
 * recordsJson, and hands the text to answerRecords, which replies to the pending request and steps
 * a frame. Targets follow the same path from targetsJson to answerTargets. recordInfo skips the
 * JSON for code that takes a ready record.
 */
#pragma once
// Shared pieces of the challenge tests: platform answers built from small records, on the
// panels' shared fixture.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/TovaGlobal.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace challengetest {

// The constructor is deliberately not explicit and has a default for each argument, so lists such
// as {{1}, {2, 3}} compile. {1, 0, false, 0, 2} is challenge 1, status 0, received, no stake, 2
// seconds left. nickname and manifesto are not arguments and must be set afterwards.
struct Record {
    Record(int challengeId = 1, int state = 0, bool sent = false, int credits = 0, int seconds = 100, int own = 10,
           int other = 20)  // NOLINT(google-explicit-constructor)
        : id(challengeId), status(state), challenger(sent), stake(credits), remaining(seconds), myScore(own),
          otherScore(other) {}
    int id;
    int status;
    bool challenger;
    int stake;
    int remaining;
    int myScore;
    int otherScore;
    std::string nickname = "rival";
    std::string manifesto;
};

// Texts are inserted without escaping, so nickname and manifesto must not contain quotes or
// backslashes. Target and gameid are the same for all records.
inline std::string recordJson(const Record& r) {
    return "{\"challengeId\":" + std::to_string(r.id) + ",\"challenger\":" + (r.challenger ? "true" : "false") +
           ",\"target\":55,\"nickname\":\"" + r.nickname + "\",\"icon\":\"\",\"stake\":" + std::to_string(r.stake) +
           ",\"manifesto\":\"" + r.manifesto + "\",\"remainingTime\":" + std::to_string(r.remaining) +
           ",\"oneselfScore\":" + std::to_string(r.myScore) + ",\"targetScore\":" + std::to_string(r.otherScore) +
           ",\"status\":" + std::to_string(r.status) + ",\"gameid\":3}";
}

// Fills the struct from the same values as recordJson, including target 55, so both forms describe
// one challenge. Fields not set here keep their defaults.
inline ChallengeRecordInfo recordInfo(const Record& r) {
    ChallengeRecordInfo info;
    info.challengeId = r.id;
    info.challenger = r.challenger;
    info.target = 55;
    info.nickname = r.nickname;
    info.stake = r.stake;
    info.manifesto = r.manifesto;
    info.remainingTime = r.remaining;
    info.oneselfScore = r.myScore;
    info.targetScore = r.otherScore;
    info.status = r.status;
    return info;
}

using uitest::EventCounter;
inline std::string array(const std::vector<std::string>& items) { return uitest::jsonArray(items); }

inline std::string recordsJson(const std::vector<Record>& records) {
    std::vector<std::string> items;
    for (const Record& r : records) items.push_back(recordJson(r));
    return array(items);
}

// Uids and names follow the index: a count of 2 gives 200 with t0 and 201 with t1.
inline std::string targetsJson(int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back("{\"uid\":" + std::to_string(200 + i) + ",\"nickname\":\"t" + std::to_string(i) +
                        "\",\"avatar\":\"\"}");
    return array(items);
}

class ChallengeTest : public uitest::PanelTest {
protected:
    ChallengeTest() : PanelTest(mrtest::Harness::Options(), {"game1", "game14", "game15", "game16", "english2"}) {
        // Marks the panel as opened before, so the rules dialog does not appear in tests that are
        // not about it.
        TovaGlobal::setNoFirstTimeOpenChallengePanel();
    }

    // Can be called in the middle of a test, to compare the same action before and after signing
    // in.
    void signIn() {
        fake().setText("PXGetMyUserDetailInfo", "{\"uid\":7,\"nickname\":\"me\",\"avatar\":\"\"}");
        fake().setBool("PXIsAccountLoggin", true);
    }

    // Answers the latest request of its kind; the answer is handled in the next frame.
    void answerRecords(const std::string& json, bool ok = true) {
        java().PXAsyncGetChallengeRecordListCallback(fake().lastRequestId("PXAsyncGetChallengeRecordList"), ok, json);
        harness.step();
    }
    void answerTargets(const std::string& json, bool ok = true) {
        java().PXAsyncGetRecommendedTargetsCallback(fake().lastRequestId("PXAsyncGetRecommendedTargets"), ok, json);
        harness.step();
    }

    template <typename Dialog>
    Dialog* open(Dialog* dialog) {
        // A null dialog fails the test but does not stop it; null is returned, so callers must
        // check before using it.
        EXPECT_NE(dialog, nullptr);
        if (dialog) screen->addChild(dialog, 9999);
        harness.step(6);  // past the entrance
        return dialog;
    }

    // Counts over all recorded effects, so a test about one action should compare the values
    // before and after it.
    int coinSounds() {
        int count = 0;
        for (const auto& call : harness.audio().callsOf(eng::AudioCall::Kind::PlayEffect))
            if (call.path == TovaSound::getInstance()->sounds().at(SOUND_COIN)) ++count;
        return count;
    }
    // Null counts as not shown, so a false result does not prove that the node exists.
    static bool shown(eng::Node* node) { return node && node->isVisible(); }
};

}  // namespace challengetest
