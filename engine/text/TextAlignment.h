#pragma once
// Placement of text lines inside a label's box.

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Left edge of a line of `lineWidth` inside a box of `boxWidth`.
inline float alignedLineX(float lineWidth, float boxWidth, TextHAlignment align) {
    switch (align) {
        case TextHAlignment::Center: return (boxWidth - lineWidth) * 0.5f;
        case TextHAlignment::Right: return boxWidth - lineWidth;
        case TextHAlignment::Left: break;
    }
    return 0.f;
}

// Distance from the box's top to the text block's top for a block of `textHeight`.
inline float alignedBlockTop(float textHeight, float boxHeight, TextVAlignment align) {
    switch (align) {
        case TextVAlignment::Center: return (boxHeight - textHeight) * 0.5f;
        case TextVAlignment::Bottom: return boxHeight - textHeight;
        case TextVAlignment::Top: break;
    }
    return 0.f;
}

}  // namespace eng
