/*
 * Measures one screen state from its drawn pixels and turns what breaks a rule into findings.
 * Construction collects the elements, draws the scene once with their labels hidden, then draws
 * each element alone to find its visible box and, for labels, its contrast with that background.
 * run() goes through the elements in draw order, testing each by itself and then against those
 * drawn after it. The elements and their measurements share indices, and both rely on the scene
 * staying unchanged until run() returns. Findings pass the allow list before they are kept.
 */
#include "desktop/gallery/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "desktop/gallery/FrameFill.h"
#include "desktop/gallery/LayoutAllowList.h"
#include "desktop/gallery/LayoutElements.h"
#include "desktop/gallery/TextContrast.h"
#include "desktop/gallery/TextWrapCheck.h"
#include "engine/armature/Armature.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SoftwareRenderer.h"
#include "ui/TovaEditorBaseLayer.h"

namespace {

using Kind = LayoutElement::Kind;

// Slack for rounding and anti-aliased edges, in design points.
constexpr float kEdge = 1.f;
// A label's text may reach this far past its measured box (side bearings, accents).
constexpr float kTextSlack = 2.f;
// Overlaps thinner than this are touching edges, not overlaps.
constexpr float kOverlap = 2.f;
// How far past its box a label's text is looked for.
constexpr float kInkMargin = 24.f;

// The slack widens outer on all four sides: with a slack of 1, an inner box spanning 0 to 101
// still counts as inside an outer one spanning 0 to 100.
bool inside(const eng::Rect& inner, const eng::Rect& outer, float slack) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

// The overlap of two boxes; empty when they do not meet.
eng::Rect intersection(const eng::Rect& a, const eng::Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    // Boxes that only share an edge have x1 == x0 and count as not meeting, so no zero-width or
    // negative rectangle leaves this function.
    if (x1 <= x0 || y1 <= y0) return eng::Rect();
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Both sides of the shared area must exceed the thickness. A shared strip 100 wide and 2 high is
// no overlap at a thickness of 2; at 0, any shared area counts.
bool overlaps(const eng::Rect& a, const eng::Rect& b, float thickness) {
    const eng::Rect both = intersection(a, b);
    return both.size.width > thickness && both.size.height > thickness;
}

float area(const eng::Rect& r) { return r.size.width * r.size.height; }

// Rounds to whole points for reading only; the comparisons are made on the unrounded values.
std::string figures(const eng::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0fx%.0f at (%.0f, %.0f)", double(r.size.width), double(r.size.height),
                  double(r.minX()), double(r.minY()));
    return text;
}

std::string hex(eng::Color4B c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// Turns a premultiplied colour back into a straight one, rounding to nearest: a channel of 64 at
// alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap at 255 covers a channel that exceeds its
// alpha.
eng::Color4B straight(eng::Color4B p) {
    // Alpha 0 has to leave here, since it is the divisor below; at 255 both forms are the same.
    if (p.a == 0 || p.a == 255) return p;
    auto un = [&](uint8_t v) { return uint8_t(std::min(255, (v * 255 + p.a / 2) / p.a)); };
    return {un(p.r), un(p.g), un(p.b), p.a};
}

// A label drawn alone on a transparent picture of the region round its box.
struct Ink {
    eng::Rect box;      // where its text is drawn, world; empty when nothing is drawn
    // 21 is the highest ratio WCAG contrast can reach, so an element whose contrast is not
    // measured never falls under the limit.
    double contrast = 21.0;
    // One sample pair for the report's text, taken from the first fill pixel; the contrast itself
    // is a median over many pixels.
    eng::Color4B text, under;
};

// Good for one run: the constructor measures, run() judges and gives the findings away. It owns no
// nodes, only pointers into the running scene.
class Inspector {
public:
    explicit Inspector(TovaEditorBaseLayer* root) : root_(root), elements_(collectElements(root)) {
        // The screen must be known before the drawing starts, because drawScene() takes its
        // picture size from it.
        const eng::Size visible = eng::Director::instance().getVisibleSize();
        screen_ = eng::Rect(0.f, 0.f, visible.width, visible.height);
        renderBackground();
    }

    std::vector<LayoutFinding> run() {
        checkFill();
        for (size_t i = 0; i < elements_.size(); ++i) {
            const LayoutElement& e = elements_[i];
            // The visible box serves the off-screen test, while the touch test below uses the
            // element's full box, transparent rim included.
            const eng::Rect box = inks_[i].box;
            if (e.kind == Kind::Label) checkLabel(i);
            // Half a point of tolerance absorbs rounding: a side of 84.6 passes and one of 84.4 is
            // reported.
            if (e.kind == Kind::Button && (e.box.size.width < kMinTouchPoints - 0.5f ||
                                           e.box.size.height < kMinTouchPoints - 0.5f))
                report(FindingKind::TouchTarget, e, "", "touch area " + figures(e.box) + ", under 85x85");
            // Scrolling elements may be off screen at the moment of the check, and backdrops are
            // expected to reach past the edges, so neither is tested. An element that drew nothing
            // has no area and is skipped too.
            if (!e.scrolling && !isBackdrop(e) && area(box) > 0.f && !inside(box, screen_, kEdge))
                report(FindingKind::OffScreen, e, "", figures(box) + " outside the visible " + figures(screen_));
            // Starting at i + 1 visits each pair once, with the element drawn first as i, which
            // checkPair() and the allow list's key order depend on.
            for (size_t j = i + 1; j < elements_.size(); ++j) checkPair(i, j);
        }
        // Moves the findings out, so a second call would not return them again.
        return std::move(findings_);
    }

private:
    // Reaching the screen's size in one direction is enough: on a screen of 1136x640, a bar of
    // 1136x80 is a backdrop. Labels are excluded, so an over-wide text is still checked.
    bool isBackdrop(const LayoutElement& e) const {
        return e.kind != Kind::Label && (e.box.size.width >= screen_.size.width - kEdge ||
                                         e.box.size.height >= screen_.size.height - kEdge);
    }

    // The scene paints every pixel of the frame, and its colour layers reach every edge.
    void checkFill() {
        // These findings concern the whole scene and not one element, so they carry the root's
        // layout name.
        const std::string layout = root_->getLayoutName();
        if (const std::string unpainted = unpaintedPixels(background_, screen_.size); !unpainted.empty())
            report(LayoutFinding{FindingKind::Unfilled, layout, "", "",
                                 "the scene leaves " + unpainted + " unpainted"});
        // Looks through the whole running scene, not just the elements under the root.
        for (const ShortLayer& s : shortColourLayers(eng::Director::instance().getRunningScene(), screen_))
            report(LayoutFinding{FindingKind::Unfilled, layout, "<colour layer>", "",
                                 "a colour layer " + figures(s.box) + " short of the visible " + figures(screen_)});
    }

    // What is seen of an element: its drawn pixels (a picture's transparent rim is not seen).
    eng::Rect boxOf(size_t i) const { return inks_[i].box; }

    void report(FindingKind kind, const LayoutElement& e, const std::string& other, const std::string& detail) {
        report(LayoutFinding{kind, e.layout, e.key, other, detail});
    }
    void report(const LayoutFinding& finding) {
        // The filter sits here so that single checks need not know about the allow list;
        // checkPair() applies the same test itself.
        if (!isAllowedFinding(finding)) findings_.push_back(finding);
    }

    // The picture drawn under the label whose box holds the label's centre (the smallest).
    const LayoutElement* containerOf(size_t label, eng::Rect* seen) const {
        const LayoutElement& l = elements_[label];
        const eng::Vec2 centre(l.box.midX(), l.box.midY());
        const LayoutElement* best = nullptr;
        // Elements are in draw order, so stopping at the label leaves only what is drawn beneath
        // it.
        for (size_t i = 0; i < label; ++i) {
            const LayoutElement& e = elements_[i];
            const eng::Rect& box = inks_[i].box;
            if (e.kind == Kind::Label || isBackdrop(e) || !box.containsPoint(centre)) continue;
            // The smallest box wins: on a button that stands on a panel, the label is held to the
            // button. *seen is written together with best, so it is meaningful only when the
            // result is not null, and the !best test keeps it from being read before that.
            if (!best || area(box) < area(*seen)) best = &e, *seen = box;
        }
        return best;
    }

    // Tests the laid-out size first, then the drawn pixels. The tests are independent, so one
    // label can yield several text-fit findings.
    void checkLabel(size_t i) {
        const LayoutElement& e = elements_[i];
        const Ink& ink = inks_[i];
        const auto* label = static_cast<const eng::Label*>(e.node);
        const eng::Size set = label->getDimensions();
        // The height counts whole lines: three lines of 30 make 90, which is reported against a
        // set height of 60.
        const eng::Size text(label->getLayout().width(), label->getLineHeight() * float(label->getStringNumLines()));
        // A set width or height of 0 puts no limit on that direction and is not tested.
        if ((set.width > 0.f && text.width > set.width + kTextSlack) ||
            (set.height > 0.f && text.height > set.height + kTextSlack)) {
            char detail[96];
            std::snprintf(detail, sizeof detail, "text %.0fx%.0f larger than its set size %.0fx%.0f",
                          double(text.width), double(text.height), double(set.width), double(set.height));
            report(FindingKind::TextFit, e, "", detail);
        }
        if (label->getStringNumLines() > 1) {
            // The set width takes precedence as the wrapping width; without one, the label's
            // maximum line width is used.
            const float wrap = set.width > 0.f ? set.width : label->getMaxLineWidth();
            if (const std::string fault = wrapFault(label->getLayout(), wrap); !fault.empty())
                report(FindingKind::TextWrap, e, "", fault);
        }
        // The tests below need drawn pixels, so a label that drew nothing stops here.
        if (area(ink.box) <= 0.f) return;
        // Compares drawn pixels with the label's box, which catches glyphs that stick out even
        // when the laid-out size fits.
        if (!inside(ink.box, e.box, kTextSlack))
            report(FindingKind::TextFit, e, "", "text " + figures(ink.box) + " beyond its own box " + figures(e.box));
        eng::Rect seen;
        // A label with no picture under its centre has no container and skips this test.
        if (const LayoutElement* box = containerOf(i, &seen); box && !inside(ink.box, seen, kEdge))
            report(FindingKind::TextFit, e, box->key,
                   "text " + figures(ink.box) + " beyond the box it stands in " + figures(seen));
        if (ink.contrast < kMinTextContrast) {
            char detail[96];
            std::snprintf(detail, sizeof detail, "contrast %.2f:1, %s on %s", ink.contrast, hex(ink.text).c_str(),
                          hex(ink.under).c_str());
            report(FindingKind::Contrast, e, "", detail);
        }
    }

    void checkPair(size_t i, size_t j) {  // i drawn before j
        const LayoutElement& a = elements_[i];
        const LayoutElement& b = elements_[j];
        if (a.scrolling || b.scrolling || isBackdrop(a) || isBackdrop(b)) return;
        const bool buttons = a.kind == Kind::Button && b.kind == Kind::Button;
        // Two buttons are compared by their touch areas, where a transparent rim still takes taps;
        // other pairs are compared by what is visible.
        const eng::Rect boxA = buttons ? a.box : boxOf(i), boxB = buttons ? b.box : boxOf(j);
        if (area(boxA) <= 0.f || area(boxB) <= 0.f) return;
        std::string why;
        if (buttons) {
            // Touch areas may not share any area at all, hence a thickness of 0 instead of
            // kOverlap.
            if (overlaps(boxA, boxB, 0.f)) {
                report(FindingKind::TouchOverlap, a, b.key,
                       "touch areas meet: " + figures(boxA) + " and " + figures(boxB));
                return;
            }
        } else if (a.kind == Kind::Label && b.kind == Kind::Label) {
            if (overlaps(boxA, boxB, kOverlap)) why = "texts overlap";
        } else if (b.kind != Kind::Label && a.kind == Kind::Label) {
            // The text was drawn first, so the later element hides it. Lying wholly inside is no
            // excuse here, unlike in the two cases below.
            if (overlaps(boxA, boxB, kOverlap)) why = "drawn over the text";
        } else if (a.kind != Kind::Label && b.kind == Kind::Label) {
            // Text wholly on a picture is the normal case, as on a button or plate; only text
            // crossing the picture's edge is reported.
            if (overlaps(boxA, boxB, kOverlap) && !inside(boxB, boxA, kEdge)) why = "text half on the picture";
        } else if (overlaps(boxA, boxB, kOverlap) && !inside(boxA, boxB, kEdge) && !inside(boxB, boxA, kEdge)) {
            // One picture inside another is taken as an icon on its plate. Boxes spanning 0 to 100
            // and 90 to 130 across are reported if they also overlap in height, while 20 to 60
            // within 0 to 100 passes if it fits in height too.
            why = "pictures overlap";
        }
        if (why.empty()) return;
        // The finding is filed under the layout of the element drawn first; the second layout is
        // added to the detail only when it differs.
        LayoutFinding finding{FindingKind::Overlap, a.layout, a.key, b.key,
                              why + ": " + figures(boxA) + " and " + figures(boxB) +
                                  (a.layout == b.layout ? std::string() : " (" + b.layout + ")")};
        if (!isAllowedFinding(finding)) findings_.push_back(finding);
    }

    // The scene with the checked labels hidden, at one pixel per point, over a transparent clear
    // colour (what stays transparent is unpainted); then each label alone.
    void renderBackground() {
        std::vector<eng::Label*> shown;
        for (const LayoutElement& e : elements_)
            if (e.kind == Kind::Label) {
                // Collected elements were visible when the walk reached them, so making these
                // labels visible again restores the scene exactly.
                shown.push_back(static_cast<eng::Label*>(e.node));
                e.node->setVisible(false);
            }
        // Must run while the labels are hidden, or text would be compared with its own pixels.
        background_ = drawScene();
        for (eng::Label* label : shown) label->setVisible(true);
        inks_.resize(elements_.size());
        // Comes after the background drawing because measure() reads background_ for the contrast.
        for (size_t i = 0; i < elements_.size(); ++i) inks_[i] = measure(elements_[i]);
    }

    // Rounds the picture up to whole pixels so that a fractional screen size is covered. Without a
    // running scene the picture stays transparent.
    eng::PixelBuffer drawScene() const {
        eng::Scene* scene = eng::Director::instance().getRunningScene();
        eng::SoftwareRenderer renderer(int(std::ceil(screen_.size.width)), int(std::ceil(screen_.size.height)), 1.f);
        renderer.setClearColor(eng::Color4B(0, 0, 0, 0));
        renderer.beginFrame(screen_.size);
        if (scene) scene->visit(renderer, eng::Affine::identity());
        renderer.endFrame();
        return renderer.image();
    }

    // World y grows upwards and picture rows grow downwards, so y is flipped: in a picture 640
    // high, y = 0.5 falls in row 639. Points off the screen take the nearest edge pixel.
    eng::Color4B backgroundAt(float x, float y) const {
        const int px = std::clamp(int(std::floor(x)), 0, background_.width - 1);
        const int py = std::clamp(int(std::floor(float(background_.height) - y)), 0, background_.height - 1);
        return background_.pixel(px, py);
    }

    Ink measure(const LayoutElement& element) const {
        const eng::Rect& box = element.box;
        eng::Node* node = element.node;
        Ink ink;
        // World position of the small picture's bottom-left corner, floored so that its pixels
        // line up with whole world points and with the background's.
        const float ox = std::floor(box.minX() - kInkMargin), oy = std::floor(box.minY() - kInkMargin);
        // The extra pixel makes up for the flooring. A box from 10.5 and 50 wide starts at -14 and
        // needs to reach 84.5: 98 pixels would end at 84, 99 end at 85.
        const int w = int(std::ceil(box.size.width + 2 * kInkMargin)) + 1;
        const int h = int(std::ceil(box.size.height + 2 * kInkMargin)) + 1;
        eng::SoftwareRenderer renderer(w, h, 1.f);
        renderer.setClearColor(eng::Color4B(0, 0, 0, 0));
        renderer.beginFrame(eng::Size(float(w), float(h)));
        eng::Affine shift;
        shift.tx = -ox;
        shift.ty = -oy;
        if (dynamic_cast<eng::Armature*>(node)) {  // the bones are its children
            const eng::Affine parent = node->getParent() ? node->getParent()->getNodeToWorldTransform() : eng::Affine();
            // visit() applies the node's own transform on the way down, so it gets the parent's;
            // draw() below draws this node alone and gets the full one.
            node->visit(renderer, shift.concat(parent));
        } else {
            node->draw(renderer, shift.concat(node->getNodeToWorldTransform()));
        }
        renderer.endFrame();
        const eng::PixelBuffer& image = renderer.image();
        // Outside the picture counts as transparent, so a stroke touching the rim is never taken
        // for an interior pixel.
        auto alpha = [&](int x, int y) {
            return x < 0 || y < 0 || x >= w || y >= h ? 0 : int(image.pixel(x, y).a);
        };
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        std::vector<std::pair<int, int>> solid, interior;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int a = alpha(x, y);
                // The box takes in pixels above alpha 64, which leaves out the faintest part of
                // soft edges; the colour samples need at least 200.
                if (a > 64) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
                if (a < 200) continue;
                solid.emplace_back(x, y);
                // An interior pixel has four nearly opaque neighbours, which keeps anti-aliased
                // edges and thin outlines out of the colour count.
                if (alpha(x - 1, y) >= 200 && alpha(x + 1, y) >= 200 && alpha(x, y - 1) >= 200 && alpha(x, y + 1) >= 200)
                    interior.emplace_back(x, y);
            }
        // No pixel passed the threshold, so the box stays empty and callers treat the element as
        // not drawn.
        if (x1 < 0) return ink;
        // Turns picture rows back into world y: with h = 10 and rows 2 to 5 inked, the box starts
        // 10 - 1 - 5 = 4 above oy and is 4 high.
        ink.box = eng::Rect(ox + float(x0), oy + float(h - 1 - y1), float(x1 - x0 + 1), float(y1 - y0 + 1));
        if (element.kind != Kind::Label) return ink;
        // The fill colour: the commonest colour inside the strokes (an outline only rims them).
        const auto& pixels = interior.size() >= 8 ? interior : solid;
        if (pixels.empty()) return ink;
        std::map<int, int> counts;
        // Keeps the top four bits of each channel so that near-equal shades count together: (250,
        // 17, 128) falls in bucket 0xf18. Straight colour is used so that lower alpha does not
        // move a pixel to a darker bucket.
        auto bucket = [&](std::pair<int, int> p) {
            const eng::Color4B c = straight(image.pixel(p.first, p.second));
            return (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
        };
        for (const auto& p : pixels) ++counts[bucket(p)];
        // pixels is not empty here, so there is a maximum; on a tie the lowest bucket wins,
        // because the map is sorted.
        const int fill = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                         })->first;
        std::vector<double> ratios;
        for (const auto& p : pixels) {
            if (bucket(p) != fill) continue;
            const eng::Color4B top = image.pixel(p.first, p.second);
            // The half points aim at the pixel's centre: the bottom row, h - 1, gives oy + 0.5.
            const eng::Color4B under = backgroundAt(ox + float(p.first) + 0.5f, oy + float(h - p.second) - 0.5f);
            // Premultiplied source-over: a channel of 100 at alpha 200 over 255 gives 100 + 255 *
            // 55 / 255 = 155. The contrast is thus taken on the colour as it appears, not as it
            // was set.
            auto over = [&](uint8_t t, uint8_t u) { return uint8_t(std::min(255, t + u * (255 - top.a) / 255)); };
            const eng::Color4B seen(over(top.r, under.r), over(top.g, under.g), over(top.b, under.b), 255);
            ratios.push_back(contrastRatio(seen, under));
            if (ratios.size() == 1) ink.text = seen, ink.under = under;
        }
        // The median keeps a few odd background pixels from deciding the result. At least one
        // pixel is in the winning bucket, so ratios is never empty; with an even count the upper
        // middle value is taken.
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        ink.contrast = ratios[ratios.size() / 2];
        return ink;
    }

    TovaEditorBaseLayer* root_;
    std::vector<LayoutElement> elements_;
    // Same length and order as elements_; one index serves both.
    std::vector<Ink> inks_;
    eng::Rect screen_;
    eng::PixelBuffer background_;
    std::vector<LayoutFinding> findings_;
};

}  // namespace

std::vector<LayoutFinding> checkLayout(TovaEditorBaseLayer* root) {
    // show() may return null for a state it could not build; that gives no findings, so a caller
    // has to notice the null itself.
    if (!root) return {};
    return Inspector(root).run();
}

const char* findingKindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::TextFit: return "text-fit";
        case FindingKind::TextWrap: return "text-wrap";
        case FindingKind::Overlap: return "overlap";
        case FindingKind::TouchOverlap: return "touch-overlap";
        case FindingKind::OffScreen: return "off-screen";
        case FindingKind::Contrast: return "contrast";
        case FindingKind::TouchTarget: return "touch-target";
        case FindingKind::Unfilled: return "unfilled";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new kind has no name here.
    return "?";
}

std::string describeFinding(const LayoutFinding& finding, const std::string& state, const std::string& language,
                            const std::string& shape) {
    std::string text = std::string(findingKindName(finding.kind)) + " " + finding.layout + " " + finding.key;
    if (!finding.other.empty()) text += " / " + finding.other;
    return text + " in " + state + ", " + language + ", " + shape + ": " + finding.detail;
}
