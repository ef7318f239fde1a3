/*
 * Reads the local clock in two forms and builds a label's count as a sequence of wait and set-text
 * pairs, worked out in full before it runs.
 */
#include "app/TovaKit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/nodes/Label.h"

namespace {

std::string numberText(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return buf;
}

}  // namespace

int TovaKit::getTime() {
    // One clock reading supplies all four fields, so they can't straddle a tick.
    const std::tm t = eng::Clock::localTime(eng::Clock::now());
    return t.tm_hour * 3600 + t.tm_mday * 86400 + t.tm_min * 60 + t.tm_sec;
}

TovaDate TovaKit::getActualTime() {
    const std::tm t = eng::Clock::localTime(eng::Clock::now());
    TovaDate d;
    d.year = t.tm_year + 1900;
    d.month = t.tm_mon;
    d.day = t.tm_mday;
    d.hour = t.tm_hour;
    d.minute = t.tm_min;
    d.second = t.tm_sec;
    return d;
}

eng::Action* TovaKit::changeIntSmooth(int from, int to, int steps, float seconds, eng::Label* label) {
    if (label == nullptr) return nullptr;
    if (from == to) {
        label->setString(numberText(to));
        // The label is already set, so callers still get a runnable action.
        return eng::DelayTime::create(0.f);
    }
    if (steps < 1) steps = 1;
    // Widened first because to - from can overflow int.
    const long long span = static_cast<long long>(to) - from;
    // Division drops the remainder, which the last step absorbs: 0 to 10 in 4 steps shows 2, 4, 6,
    // 10.
    long long d = span / steps;
    // 5 to 2 in 10 steps becomes three steps of -1: 4, 3, 2.
    if (d == 0) {
        d = span > 0 ? 1 : -1;
        steps = static_cast<int>(std::llabs(span));
    }
    // Uses the adjusted step count, so the waits still add up to seconds.
    const float wait = seconds / static_cast<float>(steps);
    std::vector<eng::Action*> parts;
    parts.reserve(static_cast<size_t>(steps) * 2);
    for (int i = 1; i <= steps; ++i) {
        const int value = i == steps ? to : static_cast<int>(from + d * i);
        parts.push_back(eng::DelayTime::create(wait));
        // The targeted action keeps the label alive while this runs.
        parts.push_back(eng::CallFunc::create([label, value] { label->setString(numberText(value)); }));
    }
    return eng::TargetedAction::create(label, eng::Sequence::create(parts));
}
