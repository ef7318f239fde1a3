#pragma once
// The platform facade's pending requests, by request id: for each kind of request (one per
// answer entry of the call table) the completions waiting for their answer, each with its
// time-out on the game's scheduler; the requests their time-out answered, told apart for a while
// so that a late answer is logged; and the purchases sent and not answered by the platform yet.
// Game thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/KRPlatformCalls.h"
#include "platform/KRRequestCompletions.h"

class KRRequestRegistry {
public:
    // The completions of each kind, by request id.
    struct Completions {
#define KR_REQUEST_REGISTRY(kind, name, entry, params, ...) KR_REQUEST_REGISTRY_##kind(__VA_ARGS__)
#define KR_REQUEST_REGISTRY_Answer(registry, completion) std::map<int, completion> registry;
#define KR_REQUEST_REGISTRY_Notice(...)
#define KR_REQUEST_REGISTRY_Ad(...)
        KR_ENTRY_POINTS(KR_REQUEST_REGISTRY)
#undef KR_REQUEST_REGISTRY_Answer
    };
    // One kind of request: its registry.
    template <class Fn>
    using Kind = std::map<int, Fn> Completions::*;

    // A request that moves money, until the platform answers it.
    struct Purchase {
        std::string what;
        std::function<void(const std::string& answer)> grant;
        std::vector<int> joined;  // the same purchase asked again meanwhile: answered with this one
    };

    KRRequestRegistry() = default;
    // The time-outs end with the registry; the completions are dropped unanswered.
    ~KRRequestRegistry();
    KRRequestRegistry(const KRRequestRegistry&) = delete;
    KRRequestRegistry& operator=(const KRRequestRegistry&) = delete;

    int nextId() { return ++counter_; }
    template <class Fn>
    void add(Kind<Fn> kind, int id, Fn done) {
        (completions_.*kind)[id] = std::move(done);
    }
    // The completion waiting under `id`, taken out with its time-out; empty when there is none
    // (an answer to a request its time-out answered is logged).
    template <class Fn>
    Fn take(Kind<Fn> kind, int id) {
        std::map<int, Fn>& registry = completions_.*kind;
        auto it = registry.find(id);
        if (it == registry.end()) {
            if (timedOut_.erase(id)) eng::log("KRIosAndroid: answer to request %d came after its time-out, dropped", id);
            return Fn();
        }
        stopTimeout(id);
        Fn fn = std::move(it->second);
        registry.erase(it);
        return fn;
    }
    // After `seconds` of game time, `expire` runs (it answers the request) and the request
    // counts as answered by its time-out.
    void startTimeout(int id, float seconds, std::function<void()> expire);
    // Whether request `id` was answered by its time-out; forgets it either way.
    bool forgetTimedOut(int id) { return timedOut_.erase(id) > 0; }

    // Completions still waiting for their answer, over all kinds.
    size_t pendingCount() const;
    std::map<int, Purchase>& purchases() { return purchases_; }
    const std::map<int, Purchase>& purchases() const { return purchases_; }

private:
#define KR_REQUEST_REGISTRY_Answer(registry, completion) visit(self.registry);
    template <class Self, class Visit>
    static void forEachKind(Self& self, Visit visit) {
        KR_ENTRY_POINTS(KR_REQUEST_REGISTRY)
    }
#undef KR_REQUEST_REGISTRY
#undef KR_REQUEST_REGISTRY_Answer
#undef KR_REQUEST_REGISTRY_Notice
#undef KR_REQUEST_REGISTRY_Ad
    void stopTimeout(int id);

    static constexpr size_t kTimedOutIdsKept = 1024;

    int32_t counter_ = 0;
    Completions completions_;
    std::set<int> timedOut_;
    std::map<int, Purchase> purchases_;  // by the id sent to Java
};
