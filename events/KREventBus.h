#pragma once
// The game's event bus: named custom events through the engine's dispatcher, for every floor of
// the game. Names and payloads: KREventNames.h, KRRefValue.h.
#include <string>

namespace eng {
class Ref;
}  // namespace eng

namespace KREventBus {

// Dispatches the custom event `name` at once with `payload` (or none) as its user data; the
// payload is kept alive for the dispatch.
void push(const std::string& name, eng::Ref* payload = nullptr);

}  // namespace KREventBus
