#pragma once
// The rendered layout check of one screen state, on what the software renderer draws: a label's
// text larger than its own set size or than the picture it stands on, elements that overlap
// where the layout does not say they may (LayoutAllowList.h), elements outside the visible area,
// text wrapped inside a word that would fit its line or with a space at a line's start,
// text below 3:1 contrast against the pixels under it (the large-text rule of WCAG 2.1),
// buttons whose touch area is under 85 design points (48 dp on a phone 360 dp high), and a
// frame the scene does not fill edge to edge (FrameFill.h).
#include <string>
#include <vector>

class TovaEditorBaseLayer;

enum class FindingKind {
    TextFit,       // "text-fit"
    TextWrap,      // "text-wrap"
    Overlap,       // "overlap": of what is seen
    TouchOverlap,  // "touch-overlap": of two buttons' touch areas
    OffScreen,     // "off-screen"
    Contrast,      // "contrast"
    TouchTarget,   // "touch-target"
    Unfilled,      // "unfilled"
};

// The kind's name in reports, as in the comments above.
const char* findingKindName(FindingKind kind);

struct LayoutFinding {
    FindingKind kind;
    std::string layout;  // of the element
    std::string key;
    std::string other;   // the other element's key, for overlaps and containers
    std::string detail;  // figures, in words
};

constexpr float kMinTouchPoints = 85.f;
constexpr double kMinTextContrast = 3.0;

// Checks `root`, the layer a state is about, in the running scene (drawn at one pixel per point);
// findings the allow list permits are left out.
std::vector<LayoutFinding> checkLayout(TovaEditorBaseLayer* root);

// "<kind's name> <layout> <key>[ / <other>] in <state>, <language>, <shape>: <detail>"
std::string describeFinding(const LayoutFinding& finding, const std::string& state, const std::string& language,
                            const std::string& shape);
