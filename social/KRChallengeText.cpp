/*
 * Writes values into widgets looked up by key and skips null ones, so callers can pass a failed
 * lookup straight in.
 */
#include "social/KRChallengeText.h"

#include "app/KRTextHelpers.h"
#include "ui/TovaLanguage.h"

namespace challenge {

void setInt(eng::Label* label, int value) {
    if (label) label->setString(std::to_string(value));
}

void setText(eng::Label* label, const std::string& value) {
    if (label) label->setString(value);
}

void show(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

std::string text(const char* languageKey) { return TovaLanguage::getInstance()->getStrByKey(languageKey); }

std::string shortName(const std::string& name) { return getLimitedLabel(name, kNameFontSize, kNameWidth); }

std::string manifestoOf(const ChallengeRecordInfo& record) {
    // Only an empty manifesto is replaced; one made of blanks is shown as it is.
    return record.manifesto.empty() ? text(kManifestoLanguage) : record.manifesto;
}

}  // namespace challenge
