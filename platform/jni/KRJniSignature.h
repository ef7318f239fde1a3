#pragma once
// Compile-time check of a JNI method signature against the native function that calls it:
// each parameter's JNI code in order (int "I", bool "Z", text "Ljava/lang/String;") and the
// result's ("V" for a request, whose native result only says whether Java took it).
#include <string>

namespace KRJniSignature {

template <class T>
struct Code;
template <>
struct Code<void> {
    static constexpr const char* value = "V";
};
template <>
struct Code<bool> {
    static constexpr const char* value = "Z";
};
template <>
struct Code<int> {
    static constexpr const char* value = "I";
};
template <>
struct Code<std::string> {
    static constexpr const char* value = "Ljava/lang/String;";
};
template <>
struct Code<const std::string&> : Code<std::string> {};

// Moves `s` past `code` when it starts with it; false otherwise.
constexpr bool take(const char*& s, const char* code) {
    for (; *code; ++s, ++code)
        if (*s != *code) return false;
    return true;
}

template <class R, class... A>
constexpr bool matches(R (*)(A...), const char* signature, bool request) {
    const char* codes[] = {Code<A>::value..., nullptr};
    const char* s = signature;
    if (!take(s, "(")) return false;
    for (const char* const* c = codes; *c; ++c)
        if (!take(s, *c)) return false;
    return take(s, ")") && take(s, request ? "V" : Code<R>::value) && *s == '\0';
}

}  // namespace KRJniSignature
