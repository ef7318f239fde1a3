#pragma once
// A push message the player opened ("Event_PushReceive"): open the ranking, open a challenge, a
// local notice, or something the game does not know.
#include <string>

namespace eng {
class EventCustom;
}  // namespace eng

struct KRPushNotice {
    enum class Kind { Top, Challenge, Tag, Other };

    Kind kind = Kind::Other;
    int challengeId = 0;  // Challenge
    std::string tag;      // Tag

    // Reads the event's map: "type" "top", "challenge" (with "challengeId") or "tag" (with "tag").
    static KRPushNotice fromEvent(const eng::EventCustom* event);

    // Logs a notice that asks the menus for nothing: a local one with its tag, any other as wrong.
    void logIgnored() const;
};
