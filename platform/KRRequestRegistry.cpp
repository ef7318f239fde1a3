/*
 * Runs the time-outs of pending requests on the director's scheduler, each under a key built from
 * its request id, so that an answer cancels only its own. An expired id is remembered for a while,
 * so that a late answer can be recognised.
 */
#include "platform/KRRequestRegistry.h"

#include "engine/director/Director.h"

namespace {
std::string timeoutKey(int id) { return "request " + std::to_string(id); }
}  // namespace

KRRequestRegistry::~KRRequestRegistry() {
    // The scheduled callbacks capture this registry by pointer, so none may outlive it.
    eng::Director::instance().scheduler().unscheduleAllForTarget(this);
    forEachKind(completions_, [](auto& registry) { registry.clear(); });
    purchases_.clear();
}

void KRRequestRegistry::startTimeout(int id, float seconds, std::function<void()> expire) {
    eng::Director::instance().scheduler().scheduleOnce(
        this, timeoutKey(id),
        [this, id, seconds, expire = std::move(expire)](float) {
            eng::log("KRIosAndroid: request %d unanswered after %.0f s", id, double(seconds));
            expire();
            timedOut_.insert(id);
            // Late answers are told apart for a while only; ids only grow.
            if (timedOut_.size() > kTimedOutIdsKept) timedOut_.erase(timedOut_.begin());
        },
        seconds);
}

void KRRequestRegistry::stopTimeout(int id) { eng::Director::instance().scheduler().unschedule(this, timeoutKey(id)); }

size_t KRRequestRegistry::pendingCount() const {
    size_t pending = 0;
    forEachKind(completions_, [&](const auto& registry) { pending += registry.size(); });
    return pending;
}
