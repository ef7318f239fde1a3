#pragma once
// Caption text drawn with FreeType from a TrueType/TrueType-collection font file.
#include <memory>
#include <mutex>
#include <string>

#include "raster/Image.h"

namespace ag {

class CaptionFont {
public:
    CaptionFont();
    ~CaptionFont();
    CaptionFont(const CaptionFont&) = delete;
    CaptionFont& operator=(const CaptionFont&) = delete;

    // False (and `error` set) when the file is missing or not a font; captions are then skipped.
    bool load(const std::string& path, std::string& error);
    bool available() const;

    // Draws UTF-8 `text` ("\n" breaks lines) centred in `box`. `pixelSize` 0 picks the largest size
    // up to half the box height that fits the box. Safe to call from several threads.
    void draw(Image& img, const std::string& text, const PixelRect& box, Rgba color, int pixelSize);

private:
    struct Face;
    std::unique_ptr<Face> face_;
    std::mutex mutex_;
};

}  // namespace ag
