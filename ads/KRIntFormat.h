#pragma once
// printf-style formatting of integers from a format text that comes from data (language texts):
// only integer conversions ("%d", "%i" with flags and width, e.g. "%02d") take the next value,
// "%%" writes "%", and anything else, including a conversion with no value left, is copied as
// it stands. A bad format therefore gives odd text, never a crash.
#include <string>
#include <vector>

std::string formatInts(const std::string& format, const std::vector<int>& values);
