#pragma once
// The wrapping of one label's text: no line starts with a space, and no Latin word is broken
// across lines unless it alone is wider than the line. Chinese may break between characters.
#include <string>

#include "engine/text/TextLayout.h"

// What is wrong with the line breaks of `layout`, wrapped at `wrapWidth` points; empty when
// nothing is.
std::string wrapFault(const eng::TextLayout& layout, float wrapWidth);
