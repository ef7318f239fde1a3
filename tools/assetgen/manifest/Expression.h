#pragma once
// The integer expressions inside "{...}" in manifest lines.
#include <map>
#include <string>

namespace ag {

using Variables = std::map<std::string, long long>;

// Evaluates `text`: integers, loop variables, + - * / % with the usual precedence, parentheses,
// unary minus, and pick(n, a, b, ...), which gives the word at index n modulo the count.
// The result is a decimal number or, for pick, the chosen word. False with `error` on bad input.
bool evaluateExpression(const std::string& text, const Variables& vars, std::string& result, std::string& error);

}  // namespace ag
