#pragma once
// The key/value maps that platform notices carry as event payloads.
#include <string>

#include "engine/base/Value.h"

namespace KRPlatformPayloads {

// "nCredit" <- "credit", "nRemainingTime" <- "remainingTime" (0 when missing); empty when the
// text is empty or is not a JSON object.
eng::ValueMap acceptedChallenge(const std::string& json);
// As above, plus "nChallengeId" <- "challengeId".
eng::ValueMap invitedChallenge(const std::string& json);

// "top": {"type"}; "challenge": {"type", "challengeId" = the leading decimal integer of `value`,
// 0 without one}; "tag": {"type", "tag" = value}; any other type: empty.
eng::ValueMap pushReceived(const std::string& type, const std::string& value);

// The decimal integer at the start of `text` (after white space, with one optional sign),
// saturated at the 32-bit limits; 0 when there is none.
int leadingInt(const std::string& text);

}  // namespace KRPlatformPayloads
