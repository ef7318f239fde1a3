#pragma once
// Reading the payloads that the platform's game events carry in KRRefValue holders.
#include <string>

#include "engine/base/Value.h"

namespace eng {
class EventCustom;
}  // namespace eng

// The integer of a KRIntValue payload; `fallback` when the event carries none.
int intPayload(const eng::EventCustom* event, int fallback = 0);
// The text of a KRStringValue payload; empty when the event carries none.
std::string textPayload(const eng::EventCustom* event);
// The map of a KRVariantValue payload; empty when the event carries none or another value.
eng::ValueMap mapPayload(const eng::EventCustom* event);
