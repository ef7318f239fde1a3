#pragma once
// The game's handle on the two ad networks that the Java side carries: commands and readiness
// queries go to Java; the messages Java sends back become the game event "Event_ADSBack" with
// the message text as payload, always dispatched on the game thread. A video the game stopped
// waiting for grants nothing: its end, should it still come, is logged and not dispatched.
#include <string>

#include "engine/base/Ref.h"
#include "platform/KRPlatformCalls.h"

class KRADSHelper : public eng::Ref {
public:
    // Created on first use (on the game thread at start-up); lives for the process.
    static KRADSHelper* GetInstance();

    void initADSData() {}
    // The interstitial, then the rewarded video of the second network.
    void initADS();

    // The ad networks' commands and readiness queries, one per ad call of the call table: each
    // forwards to the bridge; a video's play also ends an earlier abandon.
#define KR_AD_COMMAND(kind, name, java, signature, params) KR_RESULT_##kind name(KR_LIST(PARAM, params));
    KR_AD_CALLS(KR_AD_COMMAND)
#undef KR_AD_COMMAND

    // From Java, on any thread: posts the message to the game thread and returns.
    void adsEventBack(const std::string& message);

    // The video playing is no longer awaited (game thread).
    void abandonVideo() { videoAbandoned_ = true; }
    bool isVideoAbandoned() const { return videoAbandoned_; }

    static bool isVideoCompleted(const std::string& message);
    // Closed before its end, or failed to play.
    static bool isVideoBroken(const std::string& message);

private:
    KRADSHelper() = default;
    void deliver(const std::string& message);

    bool videoAbandoned_ = false;
};
