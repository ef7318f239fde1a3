/*
 * Turns the text of a platform notice into a flat map of event values. The two challenge functions
 * hand a table of name pairs to one shared JSON reader, while the push function picks its keys by
 * type and parses its number by hand. Nothing is kept between calls.
 */
#include "platform/KRPlatformPayloads.h"

#include <cctype>
#include <climits>

#include "platform/KRJsonReading.h"

namespace KRPlatformPayloads {
namespace {

struct Entry {
    const char* mapKey;
    const char* jsonKey;
};

// Text that does not parse to an object gives an empty map, but once it does, every entry gets its
// key, so {} still yields "nCredit" as 0.
template <size_t N>
eng::ValueMap mapFromJson(const std::string& json, const Entry (&entries)[N]) {
    eng::ValueMap map;
    rapidjson::Document doc;
    if (json.empty() || !KRJsonReading::parse(json, doc) || !doc.IsObject()) return map;
    for (const Entry& e : entries) {
        // Declared inside the loop so that a missing member gives 0, not the previous entry's
        // number.
        int v = 0;
        KRJsonReading::readInt(doc, e.jsonKey, v);
        map[e.mapKey] = eng::Value(v);
    }
    return map;
}

}  // namespace

eng::ValueMap acceptedChallenge(const std::string& json) {
    static const Entry entries[] = {{"nCredit", "credit"}, {"nRemainingTime", "remainingTime"}};
    return mapFromJson(json, entries);
}

eng::ValueMap invitedChallenge(const std::string& json) {
    static const Entry entries[] = {
        {"nChallengeId", "challengeId"}, {"nCredit", "credit"}, {"nRemainingTime", "remainingTime"}};
    return mapFromJson(json, entries);
}

eng::ValueMap pushReceived(const std::string& type, const std::string& value) {
    eng::ValueMap map;
    if (type == "top") {
        map["type"] = eng::Value("top");
    } else if (type == "challenge") {
        map["type"] = eng::Value("challenge");
        map["challengeId"] = eng::Value(leadingInt(value));
    } else if (type == "tag") {
        map["type"] = eng::Value("tag");
        map["tag"] = eng::Value(value);
    }
    return map;
}

int leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long magnitude = 0;
    // Widened before negating, because 2147483648 does not fit an int.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stopping here keeps a long run of digits from overflowing: "9999999999" passes the limit
        // at its tenth digit and gives 2147483647.
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return negative ? static_cast<int>(-magnitude) : static_cast<int>(magnitude);
}

}  // namespace KRPlatformPayloads
