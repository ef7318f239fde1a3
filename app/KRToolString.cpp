/*
 * Copies by iterator range rather than as C strings, so KRUserData can pass cipher bytes through
 * unchanged.
 */
#include "app/KRToolString.h"

std::vector<char> KRToolString::changeStringToVectorChar(const std::string& text) {
    return std::vector<char>(text.begin(), text.end());
}

std::string KRToolString::changVectorCharToString(const std::vector<char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
