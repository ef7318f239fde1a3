#pragma once
// Pictures of every layout of the layout store: each built as a plain layout layer, in both
// languages and at three screen shapes, one PNG file each, named
// "<layout>_<en|zh>_<4x3|16x9|19.5x9>.png".
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace desktop {

struct GalleryShape {
    const char* name;
    eng::Size framePixels;
};

// 4:3, 16:9 and 19.5:9.
const std::vector<GalleryShape>& galleryShapes();

// The file name for one picture; characters other than letters, digits, '-', '_' and '.' in the
// layout's name become '_' (and a trailing ".xml" is dropped).
std::string galleryFileName(const std::string& layout, const std::string& language, const GalleryShape& shape);

struct GalleryResult {
    bool ok = true;
    std::vector<std::string> written;  // full paths
};

// Renders into `dir` (made if missing). The engine and the Java side must be set up; the
// running scene is replaced. `setLanguage` switches what the device reports ("en" or "zh").
GalleryResult renderGallery(const std::string& dir, const std::function<void(const std::string&)>& setLanguage);

}  // namespace desktop
