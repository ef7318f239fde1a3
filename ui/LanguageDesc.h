#pragma once
// One row of "language.xml": a text in Chinese and English under its key.
#include <string>

struct LanguageDesc {
    std::string key;
    std::string cn;    // Chinese text
    std::string en;    // English text
    std::string desc;  // note for translators
};
