#pragma once
// The 8-letter text that completes the local store's cipher key after the device id. It is a
// setting: setText() (the host, from its configuration) or else the environment variable
// MR_STORE_KEY_TEXT replaces the built-in default. Only 8 ASCII letters are accepted. Values
// written under one text cannot be read under another, so a build keeps it for good. The text
// is never logged.
#include <string>

class KRStoreKey {
public:
    static constexpr const char* kEnvironmentVariable = "MR_STORE_KEY_TEXT";

    // The text in force: the one set, else the environment's, else the default.
    static std::string text();
    // False (logged, the text not shown) and nothing changes when `value` is not 8 ASCII letters.
    static bool setText(const std::string& value);
    // Back to the environment or the default.
    static void clearText();
    static bool isValid(const std::string& value);
};
