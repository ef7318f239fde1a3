#include "build/AtlasBuilder.h"

#include "build/PictureRenderer.h"
#include "pack/ShelfPacker.h"

namespace ag {

std::string textureFileName(const AtlasEntry& atlas) {
    std::string path = atlas.texturePath();
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// A caption alone on a clear canvas: mostly transparent around its letters. Its clear border is
// left out of the page (trimmed; the frame's offset and source size still place it exactly), so
// no empty texture area is decoded at 4 bytes a pixel for it.
bool captionOnClearCanvas(const PictureLook& look) {
    return look.style.kind == ShapeKind::None && look.background.a == 0;
}

}  // namespace

BuiltAtlas buildAtlas(const AtlasEntry& atlas, CaptionFont* font) {
    BuiltAtlas out;
    std::vector<Image> stored;  // each frame as it goes onto the page (trimmed, maybe turned)
    std::vector<PixelRect> sizes;
    for (const FrameEntry& f : atlas.frames) {
        Image full = renderPicture(f.look, font);
        AtlasFrame af;
        af.name = f.name;
        af.rotated = f.rotate;
        af.sourceWidth = full.width();
        af.sourceHeight = full.height();
        PixelRect keep{0, 0, full.width(), full.height()};
        if (f.trim || captionOnClearCanvas(f.look)) {
            keep = full.opaqueBounds();
            // A fully transparent picture keeps one pixel so the frame stays valid.
            if (keep.w == 0) keep = {0, 0, 1, 1};
        }
        af.sourceColorRect = keep;
        af.offsetX = keep.x + keep.w / 2.0 - full.width() / 2.0;
        af.offsetY = full.height() / 2.0 - (keep.y + keep.h / 2.0);
        Image piece = (keep.w == full.width() && keep.h == full.height()) ? std::move(full) : full.crop(keep);
        if (f.rotate) piece = piece.rotatedClockwise();
        af.frame = {0, 0, keep.w, keep.h};
        sizes.push_back({0, 0, piece.width(), piece.height()});
        stored.push_back(std::move(piece));
        out.frames.push_back(af);
    }
    PackResult packed = packShelves(sizes, atlas.padding);
    if (!packed.ok) {
        out.error = "the frames do not fit on a 4096 x 4096 page";
        return out;
    }
    out.page = Image(packed.width, packed.height);
    for (size_t i = 0; i < stored.size(); ++i) {
        out.page.paste(stored[i], packed.places[i].x, packed.places[i].y);
        out.frames[i].frame.x = packed.places[i].x;
        out.frames[i].frame.y = packed.places[i].y;
    }
    out.ok = true;
    return out;
}

}  // namespace ag
