#pragma once
// Localised texts: one Chinese and one English text per key from "Language/language.xml"; the
// device language is taken once, when the table is made.
#include <map>
#include <string>

#include "ui/LanguageDesc.h"

class TovaLanguage {
public:
    // Creates the table on first use, publishes it, then initLanguage().
    static TovaLanguage* getInstance();
    // Drops the table; the next getInstance() reads the language and the file again.
    static void destroyInstance();

    void initLanguage();

    // The text in the device's language (empty when the row lacks it). A key missing from the
    // table logs "find error:<key>" and gives "<key> find failure!!!".
    std::string getStrByKey(const std::string& key) const;

    bool isChinese() const { return isChinese_; }
    // Filled by the reader.
    std::map<std::string, LanguageDesc>& getTexts() { return texts_; }

private:
    TovaLanguage() = default;

    bool isChinese_ = false;
    std::map<std::string, LanguageDesc> texts_;
};
