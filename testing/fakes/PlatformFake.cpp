/*
 * Stands in for the Java side by keeping a call record, scripted results and responders behind one
 * mutex. A plain call goes to record(), which stores it and runs the responders, and a result
 * function then looks up the scripted answer. A request first passes the reachability checks and
 * reaches record() only if they allow it. Rules and responders are copied under the lock and run
 * after it is released, so they may call back into the fake.
 */
#include "testing/fakes/PlatformFake.h"

#include <cstdlib>

namespace {
// A depth, not a flag: a responder run inside one bridge call may cause another on the same
// thread, taking it from 1 to 2 and back to 1, still inside. Being per thread, it needs no lock.
thread_local int t_bridgeCalls = 0;
}  // namespace

PlatformFake::BridgeCall::BridgeCall() { ++t_bridgeCalls; }
PlatformFake::BridgeCall::~BridgeCall() { --t_bridgeCalls; }
bool PlatformFake::inBridgeCall() { return t_bridgeCalls > 0; }

PlatformFake& PlatformFake::instance() {
    static PlatformFake fake;
    return fake;
}

// Leaves the per-thread bridge depth alone, since that belongs to the BridgeCall objects still
// alive.
void PlatformFake::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    texts_.clear();
    bools_.clear();
    ints_.clear();
    responders_.clear();
    anyResponder_ = nullptr;
    unreachable_.clear();
    reachable_ = nullptr;
}

void PlatformFake::setUnreachable(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    unreachable_.insert(method);
}

void PlatformFake::setReachability(std::function<bool(const Call&)> reachable) {
    std::lock_guard<std::mutex> lock(mutex_);
    reachable_ = std::move(reachable);
}

// Two things can refuse a request: its method is in unreachable_, or the rule returns false. The
// bool goes back to the bridge function as the result of the request.
bool PlatformFake::request(const std::string& method, std::vector<std::string> args) {
    std::function<bool(const Call&)> reachable;
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        refused = unreachable_.count(method) > 0;
        reachable = reachable_;
    }
    // A method marked unreachable is refused without asking the rule.
    if (!refused && reachable) {
        // The rule gets a copy of the arguments, because the originals are moved into the record
        // afterwards.
        const Call call{method, args};
        refused = !reachable(call);
    }
    if (!refused) {
        record(method, std::move(args));
        return true;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored directly and not through record(), which would run the responders.
    calls_.push_back(Call{method, std::move(args)});
    return false;
}

void PlatformFake::setText(const std::string& method, const std::string& result) {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_[method] = result;
}

void PlatformFake::setBool(const std::string& method, bool result) {
    std::lock_guard<std::mutex> lock(mutex_);
    bools_[method] = result;
}

void PlatformFake::setInt(const std::string& method, int result) {
    std::lock_guard<std::mutex> lock(mutex_);
    ints_[method] = result;
}

void PlatformFake::setResponder(const std::string& method, Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    responders_[method] = std::move(responder);
}

void PlatformFake::setAnyResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    anyResponder_ = std::move(responder);
}

void PlatformFake::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

std::vector<PlatformFake::Call> PlatformFake::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<PlatformFake::Call> PlatformFake::callsTo(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

size_t PlatformFake::countOf(const std::string& method) const { return callsTo(method).size(); }

int PlatformFake::lastRequestId(const std::string& method) const {
    const std::vector<Call> matching = callsTo(method);
    // A call without arguments also gives -1. Only the latest call is looked at, so an earlier one
    // with an id does not count.
    if (matching.empty() || matching.back().args.empty()) return -1;
    return std::atoi(matching.back().args.front().c_str());
}

void PlatformFake::record(const std::string& method, std::vector<std::string> args) {
    Responder responder;
    Responder anyResponder;
    Call call{method, std::move(args)};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored before the responders run, so a responder that asks for calls() or
        // lastRequestId() finds the call it is answering.
        calls_.push_back(call);
        auto it = responders_.find(method);
        if (it != responders_.end()) responder = it->second;
        anyResponder = anyResponder_;
    }
    // Runs on the calling thread from copies, so a responder may replace or remove itself with
    // setResponder() without disturbing the one now running.
    if (responder) responder(call);
    if (anyResponder) anyResponder(call);
}

std::string PlatformFake::textResult(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = texts_.find(method);
    return it == texts_.end() ? std::string() : it->second;
}

bool PlatformFake::boolResult(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = bools_.find(method);
    // Uses find() and not operator[], which would insert an entry and could not be used in a const
    // method.
    return it != bools_.end() && it->second;
}

int PlatformFake::intResult(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = ints_.find(method);
    return it == ints_.end() ? 0 : it->second;
}
