/*
 * Turns the loosely typed map of a push event into a KRPushNotice that the screens can switch on.
 */
#include "screens/KRPushNotice.h"

#include "engine/base/Log.h"
#include "events/KREventPayloads.h"

namespace {

// A missing key gives a shared empty value. A found one is a reference into `map`, which must
// outlive it.
const eng::Value& entry(const eng::ValueMap& map, const char* key) {
    static const eng::Value none;
    auto it = map.find(key);
    return it != map.end() ? it->second : none;
}

}  // namespace

KRPushNotice KRPushNotice::fromEvent(const eng::EventCustom* event) {
    const eng::ValueMap map = mapPayload(event);
    const std::string type = entry(map, "type").asString();
    // The notice starts as Kind::Other, so an unknown or missing type needs no branch.
    KRPushNotice notice;
    if (type == "top") {
        notice.kind = Kind::Top;
    } else if (type == "challenge") {
        notice.kind = Kind::Challenge;
        notice.challengeId = entry(map, "challengeId").asInt();
    } else if (type == "tag") {
        notice.kind = Kind::Tag;
        notice.tag = entry(map, "tag").asString();
    }
    return notice;
}

void KRPushNotice::logIgnored() const {
    if (kind == Kind::Tag) eng::log("推送，本地推送，Tag:%s", tag.c_str());
    else eng::log(" 推送,错误的推送信息 ");
}
