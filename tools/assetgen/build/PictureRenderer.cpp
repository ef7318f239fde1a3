#include "build/PictureRenderer.h"

namespace ag {

Image renderPicture(const PictureLook& look, CaptionFont* font) {
    Image img(look.width, look.height, look.background);
    PixelRect box{look.inset, look.inset, look.width - 2 * look.inset, look.height - 2 * look.inset};
    drawShape(img, look.style, box);
    if (!look.text.empty() && font && font->available()) {
        int margin = static_cast<int>(look.style.lineWidth) + 1;
        PixelRect textBox{box.x + margin, box.y + margin, box.w - 2 * margin, box.h - 2 * margin};
        font->draw(img, look.text, textBox, look.textColor, look.textSize);
    }
    return img;
}

}  // namespace ag
