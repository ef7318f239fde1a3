#pragma once
// One row of "param.xml": a tunable value with its bounds and steps in the tuning panel.
#include <string>

struct SParam {
    std::string id;       // the key, e.g. "s_smallTime"
    float value = 0.f;
    float max = 0.f;      // upper bound in the tuning panel
    float min = 0.f;      // lower bound in the tuning panel
    float larger = 0.f;   // the panel's large step
    float smaller = 0.f;  // the panel's small step
    std::string desc;     // shown in the panel
};
