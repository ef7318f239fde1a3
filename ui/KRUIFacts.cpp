/*
 * Holds two process-wide values; nobody is notified when a setter changes them, so a caller sees a
 * change only by asking again.
 */
#include "ui/KRUIFacts.h"

namespace {

bool chinese = false;
eng::Vec2 center(1136.f / 2, 640.f / 2);

}  // namespace

void KRUIFacts::setChineseLanguage(bool isChinese) { chinese = isChinese; }

bool KRUIFacts::isChineseLanguage() { return chinese; }

void KRUIFacts::setScreenCenter(eng::Vec2 screenCenter) { center = screenCenter; }

eng::Vec2 KRUIFacts::getScreenCenter() { return center; }
