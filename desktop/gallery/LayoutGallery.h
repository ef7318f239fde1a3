#pragma once
// Pictures of every screen state of the catalogue (GalleryCatalogue.h) in both languages and at
// every phone shape (galleryShapes()), one PNG file each, named "<layout>_<state>_<en|zh>_<shape>.png",
// and the layout check's findings on them in "layout-check.txt".
#include <functional>
#include <string>
#include <vector>

#include "desktop/gallery/GalleryStage.h"

// The file name for one picture; characters other than letters, digits, '-', '_' and '.' in the
// layout's name or the state's become '_' (and a trailing ".xml" is dropped).
std::string galleryFileName(const std::string& layout, const std::string& state, const std::string& language,
                            const GalleryShape& shape);

struct GalleryResult {
    bool ok = true;
    std::vector<std::string> written;  // full paths of the pictures
    size_t findings = 0;               // of the layout check
};

// Renders into `dir` (made if missing). The engine and the Java side must be set up; the
// running scene is replaced. `setLanguage` switches what the device reports ("en" or "zh").
GalleryResult renderGallery(const std::string& dir, const GalleryStage::LanguageSwitch& setLanguage);
