/*
 * Plays the Java side of the platform: it catches the game's requests through the fake, gives them
 * outcomes and answers through the callbacks of KRAndroidCpp. A request passes reachable(), is
 * queued by onCall(), and gets its outcome and due time from schedule() in the next frame();
 * deliver() then makes the text and calls back. Two clocks are at work: frame() goes by the
 * caller's frame number, gameStepped() by stepped frames, which time the answers held past the
 * time-out. When the run winds down, answerAllNow() takes the place of frame().
 */
#include "tests/monkey/PlatformMonkey.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>

#include "events/KREventNames.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"

namespace monkey {

namespace {

constexpr double kNoticeChance = 1.0 / 240;   // per frame: about one notice every 4 s
constexpr double kRescriptChance = 1.0 / 600;  // per frame: the queries' results change
constexpr double kOtherThreadShare = 0.125;
constexpr double kUnreachableShare = 1.0 / 12;  // calls Java cannot take, in the random mode

KRAndroidCpp& java() { return *KRAndroidCpp::toIns(); }

std::string num(int v) { return std::to_string(v); }
std::string boolText(bool v) { return v ? "true" : "false"; }

// Requests carry their id as the first argument.
bool isRequest(const std::string& method) {
    // rfind with position 0 can match only at the start, so this is a prefix test: "PXAsyncGetAD"
    // passes and "PXGetLanguage" does not.
    return method.rfind("PXAsync", 0) == 0 || method == "PXShareToSocial" || method == "PXShareToOneSocial" ||
           method == "PXSharePicture";
}

// These get extra answers after the time-out in schedule(). The strings must match the bridge's
// method names letter for letter, odd spelling included.
bool isPurchase(const std::string& method) {
    return method == "PXAsyncConsumeCredit" || method == "PXAsyncIntiveChallenge" || method == "PXAsyncAcceptChallenge";
}

// A missing argument and text that does not start with a number both give 0.
int argInt(const std::vector<std::string>& args, size_t i) {
    return i < args.size() ? std::atoi(args[i].c_str()) : 0;
}

using Answer = std::function<void(int id, bool ok, const std::string& text, bool flag, int extra,
                                  const std::vector<std::string>& args)>;

// Every request method of the bridge and its answer entry.
const std::map<std::string, Answer>& answerEntries() {
    // The shared signature lets deliver() call any entry alike, and each lambda passes on only
    // what its callback takes: the flag goes to the two ranking calls that have one, extra to the
    // score submission, the arguments to the image load, and the shares take no text. A request
    // method without an entry here is never answered by deliver(), so a new one needs a line in
    // this table as well as a text in validAnswer().
    static const std::map<std::string, Answer> entries = {
        {"PXAsyncOtherUserInfo", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncOtherUserInfoCallback(id, ok, t); }},
        {"PXAsyncConsumeCredit", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncConsumeCreditCallback(id, ok, t); }},
        {"PXAsyncSetUserKV", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncSetUserKVCallback(id, ok, t); }},
        {"PXAsyncGetUserKV", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncGetUserKVCallback(id, ok, t); }},
        {"PXAsyncIsUsedFreeRevive", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncIsUsedFreeReviveCallback(id, ok, t); }},
        {"PXAsyncMarkFreeReviveUsed", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncMarkFreeReviveUsedCallback(id, ok, t); }},
        {"PXAsyncRefreshUserBrief", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncRefreshUserBriefCallback(id, ok, t); }},
        {"PXAsyncRankList", [](int id, bool ok, const std::string& t, bool f, int, const auto&) { java().PXAsyncRankListCallback(id, ok, f, t); }},
        {"PXAsyncDrawRankReward", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncDrawRankRewardCallback(id, ok, t); }},
        {"PXAsyncGetRankingAward", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncGetRankingAwardCallback(id, ok, t); }},
        {"PXAsyncGetRankingBetterAward", [](int id, bool ok, const std::string& t, bool f, int, const auto&) { java().PXAsyncGetRankingBetterAwardCallback(id, ok, f, t); }},
        {"PXAsyncTakeAwardsAndGetRankingList", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncTakeAwardsAndGetRankingListCallback(id, ok, t); }},
        {"PXAsyncGetChallengeRecordList", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncGetChallengeRecordListCallback(id, ok, t); }},
        {"PXAsyncIntiveChallenge", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncInviteChallengeCallback(id, ok, t); }},
        {"PXAsyncAcceptChallenge", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncAcceptChallengeCallback(id, ok, t); }},
        {"PXAsyncSubmitScore", [](int id, bool ok, const std::string& t, bool, int e, const auto&) { java().PXAsyncSubmitScoreCallback(id, ok, t, e); }},
        {"PXAsyncGetChallengeRecord", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncGetChallengeRecordCallback(id, ok, t); }},
        {"PXAsyncGetRecommendedTargets", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncGetRecommendedTargetsCallback(id, ok, t); }},
        {"PXShareToSocial", [](int id, bool ok, const std::string&, bool, int, const auto&) { java().PXShareToSocialCallback(id, ok); }},
        {"PXShareToOneSocial", [](int id, bool ok, const std::string&, bool, int, const auto&) { java().PXShareToOneSocialCallback(id, ok); }},
        {"PXSharePicture", [](int id, bool ok, const std::string&, bool, int, const auto&) { java().PXSharePictureCallback(id, ok); }},
        {"PXAsyncGetRecommendGameList", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncGetRecommendGameListCallback(id, ok, t); }},
        {"PXAsyncGetAD", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncGetADCallback(id, ok, t); }},
        {"PXAsyncGetRemoteTime", [](int id, bool ok, const std::string& t, bool, int, const auto&) { java().PXAsyncGetRemoteTimeCallback(id, ok, t); }},
        {"PXAsyncLoadURLImage", [](int id, bool ok, const std::string& t, bool, int, const auto& args) {
             // The second argument of the request is handed back with the answer, or an empty
             // string if the request had none.
             java().PXAsyncLoadURLImageCallback(id, ok, t, args.size() > 1 ? args[1] : std::string());
         }},
    };
    return entries;
}

// The names are pasted between JSON quotes, so the quoted one carries its own backslashes; a bare
// quote would end the string early and spoil an answer meant to be valid.
const std::vector<std::string> kNames = {"Ann", "Bo", "小明", "a \\\"quoted\\\" name", ""};
// Some entries are broken JSON, others parse but have the wrong shape or types, and one number is
// too large for a double. The entry with a zero byte needs its explicit length of 4, as a plain
// literal would be cut at that byte.
const std::vector<std::string> kGarbage = {
    "{oops", "[1,2]", "null", "\"text\"", "{\"ranks\":7,\"daily\":[]}", "}{", "[[[[[[[[", "{\"uid\":\"x\"}",
    std::string("\xff\xfe\x00{", 4), "0", "true", "{\"a\":1e999999}"};

}  // namespace

const char* PlatformMonkey::outcomeName(Outcome outcome) {
    // Indexed by the outcome's number, so the names must stay in the order of the enum.
    static const char* const names[kOutcomeCount] = {"valid",      "failure", "empty",      "garbage",
                                                     "truncated",  "late",    "after-time-out", "twice",
                                                     "unknown-id", "never",   "unreachable"};
    return names[outcome];
}

bool PlatformMonkey::modeNamed(const std::string& name, Mode& mode) {
    static const std::map<std::string, Mode> modes = {
        {"random", Mode::Random}, {"drop", Mode::Drop}, {"fail", Mode::Fail}, {"silent", Mode::Silent}};
    auto it = modes.find(name);
    // An unknown name leaves the caller's mode as it was.
    if (it == modes.end()) return false;
    mode = it->second;
    return true;
}

PlatformMonkey::PlatformMonkey(MonkeyRandom& random, Mode mode) : random_(random), mode_(mode) {
    // Both hooks capture this, so the destructor has to remove them before the object goes away.
    PlatformFake::instance().setAnyResponder([this](const PlatformFake::Call& call) { onCall(call); });
    PlatformFake::instance().setReachability([this](const PlatformFake::Call& call) { return reachable(call); });
}

PlatformMonkey::~PlatformMonkey() {
    PlatformFake::instance().setAnyResponder(nullptr);
    PlatformFake::instance().setReachability(nullptr);
}

// On the game thread, inside the request: whether the call reaches Java.
bool PlatformMonkey::reachable(const PlatformFake::Call& call) {
    if (!isRequest(call.method)) return true;
    // Drop mode goes on to refuse each request, and random mode refuses about one in twelve. In
    // the fail and silent modes the request always gets through, and the short-circuit means that
    // no chance is drawn for them.
    if (mode_ != Mode::Drop && (mode_ != Mode::Random || !random_.chance(kUnreachableShare))) return true;
    // Counted here because schedule(), which counts the drawn outcomes, is not what decides this
    // one.
    ++outcomes_[Unreachable];
    ++requests_[call.method];
    return false;
}

PlatformMonkey::Outcome PlatformMonkey::drawOutcome() {
    switch (mode_) {
        case Mode::Fail: return Failure;
        case Mode::Silent: return Never;
        // below() excludes its limit, so Unreachable itself is never drawn; that case belongs to
        // reachable().
        default: return static_cast<Outcome>(random_.below(Unreachable));
    }
}

void PlatformMonkey::onCall(const PlatformFake::Call& call) {
    if (!isRequest(call.method)) return;
    // The request is only noted, so its answer never arrives inside the call that made it. The
    // lock lets a call come from another thread than the one that runs frame().
    std::lock_guard<std::mutex> lock(incomingMutex_);
    incoming_.push_back({call.method, call.args, argInt(call.args, 0)});
}

size_t PlatformMonkey::outstanding() const {
    std::lock_guard<std::mutex> lock(incomingMutex_);
    // Requests with the outcome Never are in none of the three lists, so the total can be 0 while
    // the facade still waits for its time-out.
    return incoming_.size() + scheduled_.size() + afterTimeOut_.size();
}

void PlatformMonkey::gameStepped(long frames) {
    gameFrames_ += frames;
    std::vector<Delivery> due;
    // Deliveries not yet due move to the front and the due ones to the back, each group in its old
    // order. At a count of 100, one due at 90 is delivered and one due at 130 stays.
    auto split = std::stable_partition(afterTimeOut_.begin(), afterTimeOut_.end(),
                                       [this](const Delivery& d) { return d.due > gameFrames_; });
    due.assign(split, afterTimeOut_.end());
    afterTimeOut_.erase(split, afterTimeOut_.end());
    for (const Delivery& d : due) deliver(d.request, d.outcome);
}

// Builds a text of the shape each method's answer has, with fresh random values. Failure and
// Truncated answers start from it as well, so it must cope with any request, whatever the outcome.
std::string PlatformMonkey::validAnswer(const Request& r) {
    auto user = [&](int rank) {
        return "{\"uid\":" + num(random_.between(1, 999999)) + ",\"name\":\"" + random_.pick(kNames) +
               "\",\"score\":" + num(random_.between(0, 99999)) + ",\"rank\":" + num(rank) +
               ",\"avatar\":\"http://img.example/a/" + num(rank) + ".png\",\"gender\":" + num(random_.below(2)) +
               ",\"guest\":" + boolText(random_.chance(0.2)) + "}";
    };
    auto users = [&](int n) {
        std::string out = "[";
        // Ranks run from 1 to n, with a comma before each entry but the first; n = 0 gives "[]".
        for (int i = 1; i <= n; ++i) out += (i > 1 ? "," : "") + user(i);
        return out + "]";
    };
    auto resources = [&] {
        return "{\"1100\":" + num(random_.between(0, 500)) + ",\"1101\":" + num(random_.between(0, 50)) + "}";
    };
    auto record = [&] {
        return "{\"challengeId\":" + num(random_.between(1, 5000)) + ",\"challenger\":" + boolText(random_.chance(0.5)) +
               ",\"target\":" + num(random_.between(1, 99999)) + ",\"nickname\":\"" + random_.pick(kNames) +
               "\",\"icon\":\"http://img.example/i.png\",\"stake\":" + num(random_.between(0, 100)) +
               ",\"manifesto\":\"go\",\"remainingTime\":" + num(random_.between(-10, 86400)) +
               ",\"oneselfScore\":" + num(random_.between(0, 999)) + ",\"targetScore\":" +
               num(random_.between(0, 999)) + ",\"status\":" + num(random_.between(0, 4)) +
               ",\"gameid\":" + num(random_.between(0, 20)) + "}";
    };
    // Calls one() anew for each entry, so the entries of a list differ from one another.
    auto list = [&](const std::function<std::string()>& one, int n) {
        std::string out = "[";
        for (int i = 0; i < n; ++i) out += (i ? "," : "") + one();
        return out + "]";
    };
    const std::string& m = r.method;
    // The uid asked for comes back in the answer, so the reply fits its request; the rest is made
    // up.
    if (m == "PXAsyncOtherUserInfo")
        return "{\"avatar\":\"http://img.example/o.png\",\"gender\":1,\"name\":\"" + random_.pick(kNames) +
               "\",\"uid\":" + num(argInt(r.args, 1)) + ",\"won\":" + num(random_.below(50)) +
               ",\"games\":[{\"gameId\":5,\"icon\":\"http://img.example/g.png\",\"name\":\"g\",\"played\":true,"
               "\"ranked\":false}]}";
    if (m == "PXAsyncConsumeCredit" || m == "PXAsyncSetUserKV") return random_.chance(0.5) ? "" : "ok";
    // pick() returns a reference into the temporary vector, which is fine here because the
    // returned string is copied from it before the vector is destroyed.
    if (m == "PXAsyncGetUserKV") return random_.pick(std::vector<std::string>{"", "0", "1", "7", "text"});
    if (m == "PXAsyncIsUsedFreeRevive") return "{\"used\":" + boolText(random_.chance(0.5)) + "}";
    if (m == "PXAsyncMarkFreeReviveUsed") return "{\"revive\":" + boolText(random_.chance(0.5)) + "}";
    if (m == "PXAsyncRefreshUserBrief")
        return "{\"credit\":" + num(random_.between(0, 9999)) + ",\"hasRankReward\":" + boolText(random_.chance(0.5)) +
               ",\"hasChallengeMSG\":" + boolText(random_.chance(0.5)) + "}";
    if (m == "PXAsyncRankList")
        return "{\"timeToWeekly\":" + num(random_.between(0, 604800)) + ",\"ranks\":" + users(random_.between(0, 30)) +
               "}";
    if (m == "PXAsyncDrawRankReward")
        return "[{\"category\":1,\"rank\":" + num(random_.between(1, 100)) + ",\"resources\":" + resources() +
               "},{\"category\":2,\"rank\":" + num(random_.between(1, 100)) + ",\"resources\":" + resources() + "}]";
    if (m == "PXAsyncGetRankingAward")
        return "{\"daily\":" + resources() + ",\"weekly\":" + resources() + ",\"rewardTime\":{\"hour\":" +
               num(random_.between(0, 23)) + ",\"minute\":" + num(random_.between(0, 59)) + ",\"week\":" +
               num(random_.between(0, 6)) + ",\"day\":" + num(random_.between(1, 31)) + "}}";
    if (m == "PXAsyncGetRankingBetterAward")
        return "{\"daily\":{\"ranking\":" + num(random_.between(1, 50)) + ",\"rewards\":" + resources() +
               "},\"weekly\":{\"ranking\":" + num(random_.between(1, 50)) + ",\"rewards\":" + resources() + "}}";
    if (m == "PXAsyncTakeAwardsAndGetRankingList")
        return "{\"daily\":{\"rank\":" + num(random_.between(0, 100)) + ",\"isZeroNoAward\":" +
               boolText(random_.chance(0.3)) + ",\"resources\":" + resources() + "},\"weekly\":{\"rank\":" +
               num(random_.between(0, 100)) + ",\"resources\":" + resources() + ",\"ranking\":" +
               users(random_.between(0, 5)) + "},\"timeToWeekly\":" + num(random_.between(0, 604800)) +
               ",\"ranks\":" + users(random_.between(0, 20)) + "}";
    if (m == "PXAsyncGetChallengeRecordList") return list(record, random_.between(0, 8));
    if (m == "PXAsyncIntiveChallenge")
        return "{\"challengeId\":" + num(random_.between(1, 5000)) + ",\"credit\":" + num(random_.between(0, 999)) +
               ",\"remainingTime\":" + num(random_.between(0, 86400)) + "}";
    if (m == "PXAsyncAcceptChallenge")
        return "{\"credit\":" + num(random_.between(0, 999)) + ",\"remainingTime\":" + num(random_.between(0, 86400)) +
               "}";
    if (m == "PXAsyncSubmitScore")
        return "{\"win\":" + boolText(random_.chance(0.5)) + ",\"credit\":" + num(random_.between(0, 999)) +
               ",\"stake\":" + num(random_.between(0, 100)) + ",\"challengeId\":" + num(random_.between(0, 5000)) +
               "}";
    if (m == "PXAsyncGetChallengeRecord") return record();
    if (m == "PXAsyncGetRecommendedTargets")
        return list([&] {
            return "{\"uid\":" + num(random_.between(1, 99999)) + ",\"nickname\":\"" + random_.pick(kNames) +
                   "\",\"avatar\":\"http://img.example/t.png\"}";
        }, random_.between(0, 6));
    if (m == "PXAsyncGetRecommendGameList")
        return list([&] {
            return "{\"gameid\":" + num(random_.between(1, 30)) + ",\"icon\":\"http://img.example/g.png\",\"name\":\"" +
                   random_.pick(kNames) + "\",\"url\":\"http://games.example/g\"}";
        }, random_.between(0, 5));
    if (m == "PXAsyncGetAD")
        return "{\"platforms\":[{\"picture\":\"http://img.example/p.png\"}],\"games\":" + list([&] {
                   return "{\"gameid\":" + num(random_.between(1, 30)) + ",\"name\":\"" + random_.pick(kNames) +
                          "\",\"icon\":\"http://img.example/i.png\",\"description\":\"d\",\"picture\":"
                          "\"http://img.example/p.png\"}";
               }, random_.between(0, 3)) + "}";
    // The offset runs from 3 days back (-259200 s) to 30 days ahead (2592000 s). The largest sum,
    // 1776081600, still fits the int that num() takes.
    if (m == "PXAsyncGetRemoteTime")
        return "{\"ts\":" + num(1773489600 + random_.between(-86400 * 3, 86400 * 30)) + ",\"delay\":" +
               num(random_.between(0, 5)) + "}";
    // The answer is a bare path and not JSON, and the last choice is not a picture file.
    if (m == "PXAsyncLoadURLImage")
        return random_.pick(std::vector<std::string>{"GameImage/UniverImage/WaitLayer/PX_loading0.png",
                                                     "/nonexistent/monkey.png", "FontFiles/num.fnt"});
    // Of the methods with an answer entry only the three shares get here, and their callbacks take
    // no text.
    return "{}";
}

std::string PlatformMonkey::textFor(const Request& request, Outcome outcome) {
    switch (outcome) {
        case Empty:
            return "";
        case Garbage:
            return random_.pick(kGarbage);
        case Truncated: {
            const std::string valid = validAnswer(request);
            // The cut is always shorter than the whole: "ok" gives "" or "o", and an empty text
            // stays empty because below(0) is 0. It counts bytes, so it may split a multi-byte
            // character.
            return valid.substr(0, static_cast<size_t>(random_.below(static_cast<int>(valid.size()))));
        }
        case Failure:
            // A failure may still carry a well-formed text, so the game has to go by the ok flag
            // and not by the text.
            return random_.chance(0.5) ? "" : validAnswer(request);
        default:
            return validAnswer(request);
    }
}

void PlatformMonkey::deliver(const Request& request, Outcome outcome, bool asked) {
    auto it = answerEntries().find(request.method);
    if (it == answerEntries().end()) return;
    // Garbage and truncated texts arrive marked as successes, which makes the game's parsing face
    // them; an empty text comes with either flag.
    const bool ok = outcome == Failure ? false : outcome == Empty ? random_.chance(0.5) : true;
    // insert() succeeds only once per id, so a request answered twice is charged once, by
    // whichever answer comes first. For 30 credits, a success followed by a failure leaves 30
    // taken and none refunded; the other order leaves 30 taken and 30 refunded. The stray answer
    // of an UnknownId outcome passes asked as false and moves no credits.
    if (asked && request.method == "PXAsyncConsumeCredit" && charged_.insert(request.id).second) {
        const int amount = argInt(request.args, 1);
        creditsTaken_ += amount;
        if (!ok) creditsRefunded_ += amount;
    }
    // Text, flag and extra are drawn before a thread is started, so the answering thread does not
    // draw them itself.
    const std::string text = textFor(request, outcome);
    const bool flag = random_.chance(0.5);
    const int extra = random_.between(0, 3);
    const Answer& answer = it->second;
    // The Java side answers from its own thread: so do some answers here (joined at once, so a
    // seed still replays).
    if (random_.chance(kOtherThreadShare)) {
        // The lambda holds references to locals of this call, which is valid only because join()
        // waits for it here.
        std::thread([&] { answer(request.id, ok, text, flag, extra, request.args); }).join();
        ++offThread_;
    } else {
        answer(request.id, ok, text, flag, extra, request.args);
    }
    ++delivered_;
}

void PlatformMonkey::schedule(const Request& request, long now) {
    Outcome outcome = drawOutcome();
    // Purchases are few in a run: half of their good answers come after the time-out, the case
    // where the platform has taken the money and the screen has given up.
    if (outcome == Valid && isPurchase(request.method) && random_.chance(0.5)) outcome = AfterTimeOut;
    // Counted after the switch to AfterTimeOut above, so the figures show the outcome really used.
    ++outcomes_[outcome];
    ++requests_[request.method];
    switch (outcome) {
        case Never:
            break;  // Java took it and forgot it: the facade's time-out must answer it
        case Late:
            // Between half a second and 25 s at 60 frames a second. The text is that of a valid
            // answer; only the delay sets it apart.
            scheduled_.push_back({now + random_.between(30, 1500), request, Valid});
            break;
        case AfterTimeOut: {
            const long timeOutFrames = long(KRIosAndroid::requestTimeout() * 60.f);
            // Due by stepped frames, so time in the background does not bring it closer. With a
            // time-out of 30 s it falls due 1800 + 1 to 1800 + 900 stepped frames from now.
            afterTimeOut_.push_back({gameFrames_ + timeOutFrames + random_.between(1, 900), request, Valid});
            if (request.method == "PXAsyncConsumeCredit") ++lateCharges_;
            break;
        }
        case Twice:
            scheduled_.push_back({now + random_.between(0, 10), request, Valid});
            // The second answer may fall due before the first, as its delay is drawn separately,
            // and it may contradict it.
            scheduled_.push_back({now + random_.between(0, 60), request, random_.chance(0.5) ? Valid : Failure});
            break;
        case UnknownId: {
            Request stray = request;
            const int kind = random_.below(3);
            // With 40 as the highest id seen so far, the stray gets 41 to 1040, or 0 down to -5,
            // or plain 0. It goes out at once, and the real answer still follows within 20 frames,
            // so the request itself is not lost.
            stray.id = kind == 0 ? highestId_ + random_.between(1, 1000) : kind == 1 ? -random_.between(0, 5) : 0;
            deliver(stray, Valid, false);
            scheduled_.push_back({now + random_.between(0, 20), request, Valid});
            break;
        }
        default:
            // Valid, Failure, Empty, Garbage and Truncated end here and keep their outcome for
            // deliver(). A delay of 0 is answered within the same frame() call, as the due list is
            // taken afterwards.
            scheduled_.push_back({now + random_.between(0, 20), request, outcome});
    }
}

void PlatformMonkey::frame(long now) {
    std::vector<Request> fresh;
    {
        // The list is swapped out and the lock released before any answer goes out: a callback may
        // make a new request, and onCall() would then wait for ever on a mutex this thread still
        // held.
        std::lock_guard<std::mutex> lock(incomingMutex_);
        fresh.swap(incoming_);
    }
    for (const Request& r : fresh) {
        highestId_ = std::max(highestId_, r.id);
        schedule(r, now);
    }
    // Due answers, in the order they fell due; those they set off wait for the next frame.
    std::vector<Delivery> due;
    // At frame 100, deliveries due at 98 and 100 are taken and one due at 105 stays.
    auto split = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                       [now](const Delivery& d) { return d.due > now; });
    due.assign(split, scheduled_.end());
    scheduled_.erase(split, scheduled_.end());
    // The list is in the order of scheduling, not of due time. The stable sort keeps that order
    // among answers due in the same frame.
    std::stable_sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) { return a.due < b.due; });
    for (const Delivery& d : due) deliver(d.request, d.outcome);
    if (random_.chance(kNoticeChance)) postNotice();
    if (random_.chance(kRescriptChance)) rescriptQueries();
}

void PlatformMonkey::answerAllNow() {
    std::vector<Request> fresh;
    {
        std::lock_guard<std::mutex> lock(incomingMutex_);
        fresh.swap(incoming_);
    }
    std::vector<Delivery> due;
    // Scheduled answers go out now whatever their due frame. Those in afterTimeOut_ are left alone
    // and come out through gameStepped().
    due.swap(scheduled_);
    // Nothing is delivered in silent mode. No answers are lost with the swapped list, since each
    // outcome drawn in this mode is Never and schedules none.
    if (mode_ == Mode::Silent) {
        for (const Request& r : fresh) ++requests_[r.method];
        outcomes_[Never] += long(fresh.size());
        return;
    }
    for (const Request& r : fresh) {
        ++requests_[r.method];
        // Fresh requests skip schedule() here, so none can be delayed or left unanswered by a
        // drawn outcome, and the drain can come to an end.
        deliver(r, mode_ == Mode::Fail ? Failure : random_.chance(0.5) ? Valid : Failure);
    }
    for (const Delivery& d : due) deliver(d.request, d.outcome);
}

void PlatformMonkey::postNotice() {
    KRAndroidCpp& j = java();
    const int kind = random_.below(13);
    // The position in this list is the case number below, and the last of the 13 falls to the
    // default. A new kind needs a name here, a case and a higher limit in the draw.
    static const char* const kKinds[] = {"close-user-center", "login-state", "credit",     "close-lbs",
                                         "shake-find-user",   "accepted",    "invited",    "accept-mission",
                                         "push-top",          "push-challenge", "push-tag", "push-unknown",
                                         "ads"};
    ++notices_[kKinds[kind]];
    switch (kind) {
        case 0: j.PXEventCloseUserCenter(); break;
        case 1: j.PXEventLoginStateChanged(random_.between(-1, 3)); break;
        case 2: j.PXEventCreditChanged(random_.between(-5, 99999)); break;
        case 3: j.PXEventCloseLBSByChallenge(random_.between(0, 5000)); break;
        case 4: j.PXEventShakeFindUser(random_.chance(0.5) ? "" : random_.pick(kNames)); break;
        case 5:
            j.PXEventDefaultPageAcceptedChallenge(random_.chance(0.3) ? random_.pick(kGarbage)
                                                  : "{\"nCredit\":" + num(random_.between(0, 999)) +
                                                        ",\"nRemainingTime\":" + num(random_.between(0, 86400)) + "}");
            break;
        case 6:
            j.PXEventDefaultPageInvitedChallenge(random_.chance(0.3) ? random_.pick(kGarbage)
                                                 : "{\"nChallengeId\":" + num(random_.between(1, 5000)) +
                                                       ",\"nCredit\":" + num(random_.between(0, 999)) +
                                                       ",\"nRemainingTime\":" + num(random_.between(0, 86400)) + "}");
            break;
        case 7: j.PXEventAcceptMission(); break;
        case 8: j.PXEventReceivePush("top", ""); break;
        // One push in five carries text that is not a number.
        case 9: j.PXEventReceivePush("challenge", random_.chance(0.8) ? num(random_.between(0, 5000)) : "x9"); break;
        case 10: j.PXEventReceivePush("tag", random_.pick(kNames)); break;
        case 11: j.PXEventReceivePush(random_.pick(kNames), random_.pick(kGarbage)); break;
        default: {
            // The last two entries are not among the named events, so the handler also meets
            // events it does not know.
            static const std::vector<std::string> kAds = {
                kAdsReceiveAdmobBanner, kAdsReceiveAdmobInterstitial, kAdsCloseAdmobInterstitial,
                kAdsReceiveAdmobVideo,  kAdsCompletedAdmobVideo,      kAdsReadyVungleVideo,
                kAdsCompletedVungleVideo, kAdsCloseVungleVideo,       kAdsFailedVungleVideo,
                kAdsCloseAdmobVideo,      kAdsFailedAdmobVideo,       "", "SomethingElse"};
            j.adsEventBack(random_.pick(kAds));
        }
    }
}

void PlatformMonkey::rescriptQueries() {
    PlatformFake& fake = PlatformFake::instance();
    ++notices_["queries-rescripted"];
    // The values are drawn independently of each other, so the queries can contradict one another,
    // such as an account and a guest both logged in. They hold until the next change.
    fake.setBool("PXIsAccountLoggin", random_.chance(0.5));
    fake.setBool("PXIsGuestLoggin", random_.chance(0.5));
    fake.setBool("PXIsRankingOpened", random_.chance(0.7));
    fake.setBool("PXHasUnclaimeRankingReward", random_.chance(0.3));
    fake.setBool("PXIsDevicePushOpened", random_.chance(0.5));
    fake.setBool("PXIsSocialAppInstall", random_.chance(0.5));
    fake.setBool("ADSIsVunleVedioReady", random_.chance(0.5));
    fake.setBool("ADSIsAdmobVideoReady", random_.chance(0.5));
    fake.setBool("ADSIsAdmobInterstitialReady", random_.chance(0.5));
    fake.setInt("PXGetCurrentCredit", random_.between(0, 9999));
    fake.setInt("PXGetUserBattleStatus", random_.between(0, 3));
    // One time in five the user's details are unreadable or of the wrong shape, as a request's
    // answer may be.
    fake.setText("PXGetMyUserDetailInfo",
                 random_.chance(0.2) ? random_.pick(kGarbage)
                                     : "{\"achievement\":1,\"avatar\":\"http://img.example/me.png\",\"gender\":1,"
                                       "\"uid\":" + num(random_.between(1, 99999)) + ",\"nickname\":\"" +
                                           random_.pick(kNames) + "\",\"guest\":" + boolText(random_.chance(0.5)) +
                                           ",\"credit\":" + num(random_.between(0, 9999)) + ",\"won\":3,"
                                           "\"signature\":\"s\"}");
}

}  // namespace monkey
