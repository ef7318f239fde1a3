#pragma once
// Draws a manifest picture: background, shape, outline and caption.
#include "manifest/Manifest.h"
#include "raster/Caption.h"

namespace ag {

// `font` may be null or unloaded: the caption is then left out.
Image renderPicture(const PictureLook& look, CaptionFont* font);

}  // namespace ag
