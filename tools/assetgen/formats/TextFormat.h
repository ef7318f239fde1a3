#pragma once
// Small text helpers shared by the writers.
#include <string>

namespace ag {

// Shortest decimal form with at most three decimals: 2, -0.5, 12.25.
std::string formatNumber(double v);
// Escapes &, <, >, " and ' for XML text and attribute values.
std::string xmlEscape(const std::string& s);

}  // namespace ag
