#include "events/KRRefValue.h"

// The three holders the game's events use are made once here.
template class KRRefValue<int>;
template class KRRefValue<std::string>;
template class KRRefValue<eng::Value>;
