#pragma once
// Text forms of id sets, and names fitted into a width.
#include <set>
#include <string>

// The numbers in ascending order joined with ", " ("1, 5, 12"); empty for an empty set.
void intsTostr(const std::set<int>& values, std::string& out);
// Adds every comma-separated piece of `text` (leading spaces allowed, empty pieces skipped) to
// `out` as an integer; a null text adds nothing.
void strToInts(const char* text, std::set<int>& out);

// `text` when it fits `maxWidth` points as a system-font label of `fontSize`; otherwise the
// longest leading part that fits with "..." after it, cut between UTF-8 characters, or "..."
// alone when nothing does. Empty when maxWidth <= 0.
std::string getLimitedLabel(const std::string& text, int fontSize, int maxWidth);
// The same, logging every try ("%s %.2f") and the result ("<-- %s"). `ellipsis` replaces the
// "..." appended to a shortened text ("" cuts without one).
std::string getLimitedLabel2(const std::string& text, int fontSize, int maxWidth, const std::string& ellipsis = "...");
