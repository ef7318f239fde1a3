/*
 * Paints a picture in layers, each over the last: background, shape, mark, caption. The shape's
 * inset box also places the mark and bounds the caption.
 */
#include "build/PictureRenderer.h"

#include <algorithm>

namespace ag {

namespace {

// The mark fills the middle of the shape: strokes a tenth of the short side wide.
void drawMark(Image& img, PictureLook::Mark mark, const PixelRect& box, Rgba color) {
    // For a box 100 x 60 the short side is 60, so the arms reach 13.2 from the centre and strokes
    // are 6.6 wide; tiny boxes keep a width of 2.
    const float side = static_cast<float>(std::min(box.w, box.h));
    const float cx = box.x + box.w / 2.f, cy = box.y + box.h / 2.f, half = side * 0.22f;
    const float width = std::max(2.f, side * 0.11f);
    if (mark == PictureLook::Mark::Cross) {
        drawStroke(img, {cx - half, cy - half}, {cx + half, cy + half}, width, color);
        drawStroke(img, {cx - half, cy + half}, {cx + half, cy - half}, width, color);
    } else if (mark == PictureLook::Mark::Check) {
        const Point knee{cx - half * 0.25f, cy + half * 0.75f};
        drawStroke(img, {cx - half, cy + half * 0.05f}, knee, width, color);
        drawStroke(img, knee, {cx + half * 1.05f, cy - half * 0.8f}, width, color);
    }
}

}  // namespace

Image renderPicture(const PictureLook& look, CaptionFont* font) {
    Image img(look.width, look.height, look.background);
    // A negative insetY means "same as inset"; 0 is a real value.
    const int insetY = look.insetY >= 0 ? look.insetY : look.inset;
    PixelRect box{look.inset, insetY, look.width - 2 * look.inset, look.height - 2 * insetY};
    drawShape(img, look.style, box);
    if (look.mark != PictureLook::Mark::None) drawMark(img, look.mark, box, look.textColor);
    if (!look.text.empty() && font && font->available()) {
        // Keeps the caption off the outline: a line width of 2.5 gives a margin of 3.
        int margin = static_cast<int>(look.style.lineWidth) + 1;
        PixelRect textBox{box.x + margin, box.y + margin, box.w - 2 * margin, box.h - 2 * margin};
        font->draw(img, look.text, textBox, look.textColor, look.textSize);
    }
    return img;
}

}  // namespace ag
