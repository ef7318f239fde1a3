#pragma once
// The platform answering at random. Every request the game makes through the bridge (seen by
// the platform fake) gets an outcome: a valid answer, a failure, empty text, garbage or
// truncated JSON, an answer late (frames later, so answers come out of order), or twice, or
// never; a call Java cannot take at all; now and then an answer with an id nobody asked for.
// A mode makes every request fail, never be answered, or never reach Java. Answers enter the game the way the Java
// side's do, through the bridge's answer entries. Notices and push payloads of every kind the
// game knows arrive at random moments, and the synchronous queries' results change now and then.
// Some answers come only after the facade's time-out has answered the screen. The platform keeps
// the books of credits: a credit purchase Java took costs its amount once its first answer goes
// out, and one answered as failed is refunded.
#include <array>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "testing/fakes/PlatformFake.h"
#include "tests/monkey/MonkeyRandom.h"

namespace monkey {

class PlatformMonkey {
public:
    enum Outcome {
        Valid, Failure, Empty, Garbage, Truncated, Late, AfterTimeOut, Twice, UnknownId, Never, Unreachable, kOutcomeCount
    };
    static const char* outcomeName(Outcome outcome);
    // Random: every outcome by chance. Drop: no call reaches Java. Fail: every answer ok false.
    // Silent: no request is ever answered.
    enum class Mode { Random, Drop, Fail, Silent };
    // The mode of that name ("random", "drop", "fail", "silent"); false when there is none.
    static bool modeNamed(const std::string& name, Mode& mode);

    // Sees every request from now on (the fake's any-call responder); the destructor stops it.
    explicit PlatformMonkey(MonkeyRandom& random, Mode mode = Mode::Random);
    ~PlatformMonkey();
    PlatformMonkey(const PlatformMonkey&) = delete;
    PlatformMonkey& operator=(const PlatformMonkey&) = delete;

    // One frame: outcomes for the new requests, the answers now due, maybe a notice.
    void frame(long frame);
    // Answers everything outstanding now, validly or as a failure, once each; a silent platform
    // forgets it instead.
    void answerAllNow();
    // Requests seen and not yet answered (late answers included).
    size_t outstanding() const;
    // The game has stepped `frames` more frames: answers held until after the facade's time-out
    // (which counts game time, not time in the background) go out once it has passed, even
    // while everything else is answered at once.
    void gameStepped(long frames);

    const std::array<long, kOutcomeCount>& outcomes() const { return outcomes_; }
    const std::map<std::string, long>& requestsByMethod() const { return requests_; }
    const std::map<std::string, long>& noticesByKind() const { return notices_; }
    long answersDelivered() const { return delivered_; }
    long answersFromAnotherThread() const { return offThread_; }
    // Credits the platform took for purchases it answered, and gave back for those it failed.
    long creditsTaken() const { return creditsTaken_; }
    long creditsRefunded() const { return creditsRefunded_; }
    long purchasesAnswered() const { return long(charged_.size()); }
    // Credit purchases whose answer was held until after the facade's time-out.
    long purchasesAnsweredLate() const { return lateCharges_; }

private:
    struct Request {
        std::string method;
        std::vector<std::string> args;
        int id = 0;
    };
    struct Delivery {
        long due = 0;
        Request request;
        Outcome outcome = Valid;
    };
    void onCall(const PlatformFake::Call& call);
    bool reachable(const PlatformFake::Call& call);
    Outcome drawOutcome();
    void schedule(const Request& request, long now);
    // `asked` is false for an answer to an id nobody asked for.
    void deliver(const Request& request, Outcome outcome, bool asked = true);
    std::string textFor(const Request& request, Outcome outcome);
    std::string validAnswer(const Request& request);
    void postNotice();
    void rescriptQueries();

    MonkeyRandom& random_;
    Mode mode_;
    mutable std::mutex incomingMutex_;
    std::vector<Request> incoming_;  // seen by the responder, not yet given an outcome
    std::vector<Delivery> scheduled_;
    int highestId_ = 0;
    std::array<long, kOutcomeCount> outcomes_{};
    std::map<std::string, long> requests_;
    std::map<std::string, long> notices_;
    long delivered_ = 0;
    long offThread_ = 0;
    std::set<int> charged_;  // credit purchases answered
    long creditsTaken_ = 0;
    long creditsRefunded_ = 0;
    long lateCharges_ = 0;
    long gameFrames_ = 0;
    std::vector<Delivery> afterTimeOut_;  // due in game frames
};

}  // namespace monkey
