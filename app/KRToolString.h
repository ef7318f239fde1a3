#pragma once
// Conversions between text and byte vectors; every byte is kept, zero bytes included.
#include <string>
#include <vector>

class KRToolString {
public:
    static std::vector<char> changeStringToVectorChar(const std::string& text);
    static std::string changVectorCharToString(const std::vector<char>& bytes);
};
