#pragma once
// Texts of the ranking rules: the payout time of day and weekday, and a layout text with its one
// string placeholder filled in.
#include <string>

// The daily payout time, "hh:mm".
std::string getDayDesc(int hour, int minute);
// The weekday's label in the device's language: 0 Sunday ... 5 Friday; any other value is
// Saturday.
std::string getWeekDesc(int weekday);
// `format` with its first "%s" replaced by `value` and every "%%" written as "%". Layout texts
// are data, not printf formats: any other conversion, and a "%s" after the first, is copied as it
// stands.
std::string fillTextPlaceholder(const std::string& format, const std::string& value);
