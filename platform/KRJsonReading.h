#pragma once
// Small type-checked reads from rapidjson values, shared by the platform's answer and notice
// readers. A read changes its target only when the member exists with the right type.
#include <cassert>
#include <cinttypes>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#if defined(__clang__)
// rapidjson 1.1 adds an offset to its parse stack's null pointer on the first push, which
// clang's undefined-behaviour checker reports (and the sanitizer builds stop on). The arithmetic
// is harmless on every target we build for, so that one check is left out of rapidjson's own
// functions; the standard headers it uses are included first so they stay checked.
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

namespace KRJsonReading {

// Parses `text` without recursion (deeply nested input cannot exhaust the stack).
// False when it does not parse.
bool parse(const std::string& text, rapidjson::Document& doc);

// The member `key` of `object`, or null when `object` is not an object or lacks it.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key);

// Reads `object`.`key` into `out`: an integer only when it fits 32 bits, a text only from a string.
void readInt(const rapidjson::Value& object, const char* key, int& out);
void readString(const rapidjson::Value& object, const char* key, std::string& out);
// A present member sets `out` to whether it is the JSON value true.
void readBool(const rapidjson::Value& object, const char* key, bool& out);

}  // namespace KRJsonReading
