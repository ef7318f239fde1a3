#pragma once
// Small writers shared by the challenge rows, dialogs and share pictures.
#include <string>

#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "platform/KRPlatformRecords.h"

namespace challenge {

// Names are fitted into this width at this font size.
constexpr int kNameFontSize = 26;
constexpr int kNameWidth = 175;
constexpr const char* kManifestoLanguage = "manifestoLanguage";
constexpr const char* kTimeout = "timeout";
constexpr const char* kTimerKey = "freshTimeUpdate";
constexpr float kTickSeconds = 1.0f;

void setInt(eng::Label* label, int value);
void setText(eng::Label* label, const std::string& text);
void show(eng::Node* node, bool visible);
std::string text(const char* languageKey);
std::string shortName(const std::string& name);
// The record's manifesto, or the placeholder text when it has none.
std::string manifestoOf(const ChallengeRecordInfo& record);

}  // namespace challenge
