#pragma once
// Draws laid-out text of an outline font into an RGBA texture: white everywhere, alpha the
// glyph coverage, so a quad's colour tints it. One texture pixel per point.
#include "engine/base/Geometry.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextLayout.h"
#include "engine/textures/Texture.h"

namespace eng {

// `face` must be at the size the layout was made with. The texture covers `box` (rounded up);
// null when the box is empty. Autoreleased.
Texture* rasterizeText(FontFace& face, const TextLayout& layout, Size box, TextHAlignment hAlign,
                       TextVAlignment vAlign);

}  // namespace eng
