#pragma once
// The scriptable stand-in for the Java activity in the game's tests. Every bridge call is
// recorded with its Java method name and its arguments (ints in decimal, bools as "true" or
// "false", texts as they are); synchronous queries return the scripted result of their Java
// method (false, 0 or "" unless set). A test answers a pending request later, from any thread,
// through the real entry operations (KRAndroidCpp::toIns()->...Callback), using the request id
// recorded as the call's first argument. Thread-safe.
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class PlatformFake {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };
    using Responder = std::function<void(const Call&)>;

    static PlatformFake& instance();

    // Held by each of the fake bridge functions while it records and answers: what the fake
    // allocates to keep its record is not the game's, and benchmarks counting the game's
    // allocations leave it out (inBridgeCall() on the calling thread).
    class BridgeCall {
    public:
        BridgeCall();
        ~BridgeCall();
        BridgeCall(const BridgeCall&) = delete;
        BridgeCall& operator=(const BridgeCall&) = delete;
        PlatformFake* operator->() const { return &instance(); }
    };
    static bool inBridgeCall();

    // Forgets every call, scripted result and responder.
    void reset();

    // Scripted results, by Java method name ("PXGetDeviceID", "ADSIsVunleVedioReady", ...).
    void setText(const std::string& method, const std::string& result);
    void setBool(const std::string& method, bool result);
    void setInt(const std::string& method, int result);
    // Runs after every later call of `method` is recorded (on the calling thread), e.g. to answer
    // a request at once or from another thread.
    void setResponder(const std::string& method, Responder responder);
    // Runs after every later call of any method, after that method's own responder (null removes
    // it); e.g. to see every request the game makes.
    void setAnyResponder(Responder responder);

    // Requests to `method` (or, with a rule, those it refuses) cannot be made, as when Java lacks
    // the method or throws: they are recorded, no responder runs and the bridge reports failure.
    void setUnreachable(const std::string& method);
    void setReachability(std::function<bool(const Call&)> reachable);

    std::vector<Call> calls() const;
    // Forgets the recorded calls only (scripted results and responders stay), e.g. to bound the
    // record over a long run.
    void clearCalls();
    std::vector<Call> callsTo(const std::string& method) const;
    size_t countOf(const std::string& method) const;
    // The request id (first argument) of the latest call of `method`; -1 when there was none.
    int lastRequestId(const std::string& method) const;

    // Used by the fake bridge functions.
    void record(const std::string& method, std::vector<std::string> args);
    // A request: recorded, and answered by the responders only when it can be made.
    bool request(const std::string& method, std::vector<std::string> args);
    std::string textResult(const std::string& method) const;
    bool boolResult(const std::string& method) const;
    int intResult(const std::string& method) const;

private:
    PlatformFake() = default;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, Responder> responders_;
    Responder anyResponder_;
    std::set<std::string> unreachable_;
    std::function<bool(const Call&)> reachable_;
};
