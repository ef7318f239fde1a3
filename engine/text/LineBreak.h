#pragma once
// Where text may wrap: at spaces, and between characters of scripts written without them
// (Chinese, Japanese, Korean, full-width forms). A Latin word is broken only when it alone is
// wider than the line.
#include <cstddef>
#include <string>

namespace eng {

// True when a line may end between `before` and `after`.
bool canBreakBetween(char32_t before, char32_t after);
bool isBreakingSpace(char32_t codePoint);
// Characters of scripts that may break between any two of them.
bool isIdeographic(char32_t codePoint);

// A line cut out of UTF-8 text: the line is text[0, end) (trailing spaces left out) and the
// next line starts at `next` (its leading spaces skipped).
struct LineCut {
    size_t end = 0;
    size_t next = 0;
};

// Moves a cut after `fits` bytes (the longest part that fits the line) back to the last place
// where the line may end. When there is none (one word wider than the line) the cut stays,
// moved back only to a character boundary.
LineCut cutAtWord(const std::string& text, size_t fits);

}  // namespace eng
