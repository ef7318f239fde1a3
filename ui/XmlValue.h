#pragma once
// Conversions of data-file attribute texts: the value's leading decimal number, 0 when it does
// not begin with one. Leading white space and one sign are allowed; the rest is ignored.
#include <cstdint>

// As a double rounded to the nearest float (values past the largest float by half a step or
// more become +/- infinity, values too small even for a double 0).
float xmlToFloat(const char* text);
// As a 32-bit signed integer, saturated at its limits; "12.7" reads as 12.
int32_t xmlToInt(const char* text);
// True exactly for the text "true".
bool xmlToBool(const char* text);
