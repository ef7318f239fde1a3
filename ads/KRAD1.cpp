/*
 * Shows two games in an advertisement panel and holds the adpanel helpers that KRAD2 uses too. The
 * constructor registers the button handlers; init() then checks the record, builds the layout, has
 * flush() fill in pictures and descriptions, and fits the result to the screen. The handlers and
 * flush() both read the panel's own copy of the record. Pictures arrive later through
 * KRExtensionHelper, into sprites that flush() has already placed.
 */
#include "ads/KRAD1.h"

#include "ads/KRExtensionHelper.h"
#include "app/KRTextHelpers.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/text/LineBreak.h"
#include "platform/KRIosAndroid.h"

namespace adpanel {

std::array<std::string, 3> splitDescription(const std::string& text) {
    // Each line is the longest part that fits, moved back to the end of its last whole word
    // (a word is broken only when it alone is wider than the line); the next line starts at the
    // next word, without the spaces between.
    std::array<std::string, 3> lines;
    // The size of the fitted text serves as an offset into rest, so getLimitedLabel2 must return
    // an unchanged leading part, hence the empty suffix. If "hello bi" fits of "hello big world",
    // the cut ends at 5 and resumes at 6: the line is "hello" and rest becomes "big world".
    std::string rest = text;
    for (size_t line = 0; line < 2; ++line) {
        const std::string fits = getLimitedLabel2(rest, kDescFontSize, kDescWidth, "");
        const eng::LineCut cut = eng::cutAtWord(rest, fits.size());
        lines[line] = rest.substr(0, cut.end);
        rest = rest.substr(cut.next);
    }
    lines[2] = getLimitedLabel(rest, kDescFontSize, kDescWidth);
    return lines;
}

float fitToScreen(TovaEditorBaseLayer* panel) {
    const eng::Size win = panel->getWinSize();
    const float w = panel->getDesc().width;
    const float h = panel->getDesc().height;
    float scale = 1.f;
    if (w <= win.width) {
        panel->setPosition((win.width - w) / 2.f, (win.height - h) / 2.f);
    } else {
        // For a window 800 wide and a panel 1000 wide, scale is 0.8 and x is -800 * 0.2 / 2 = -80.
        scale = win.width / w;
        panel->setScale(scale);
        panel->setPosition(-win.width * (1.f - scale) / 2.f, (win.height - h) / 2.f);
    }
    // As a child of the panel the layer moves and shrinks with it, so it is four windows wide and
    // high and starts one window to the left and below.
    auto* dim = eng::LayerColor::create(eng::Color4B(40, 40, 40, kDimOpacity), win.width * 4.f, win.height * 4.f);
    dim->setPosition(-win.width, -win.height);
    panel->addChild(dim, kDimZOrder);
    return scale;
}

void showDescription(TovaEditorBaseLayer* panel, const std::string& description, const char* const lineKeys[3]) {
    const std::array<std::string, 3> lines = splitDescription(description);
    for (int line = 0; line < 3; ++line)
        if (eng::Label* label = panel->getLabelByKey(lineKeys[line])) label->setString(lines[size_t(line)]);
}

// The extern declaration in the header gives this const table external linkage; without it the
// table would be local to this file and KRAD2.cpp could not link to it.
const char* const kGameButtons[2][2] = {{"iconBtn00", "iconBtn01"}, {"iconBtn10", "iconBtn11"}};

// The click handlers keep a reference to `data`, so it must live as long as they do; both panels
// pass their member, not the constructor's argument.
void addButtons(TovaEditorBaseLayer* panel, const PXAdsData& data) {
    panel->onButton("closeBtn", [panel] { panel->close(); });
    for (int game = 0; game < 2; ++game)
        for (const char* key : kGameButtons[game])
            panel->onButton(key, [&data, game] {
                // Handlers are registered before init() has checked the number of games, so the
                // index is checked at the click.
                if (size_t(game) < data.games.size())
                    KRIosAndroid::GetInstance()->PXGotoGame(data.games[size_t(game)].gameid);
            });
}

}  // namespace adpanel

namespace {

const char* const kWhichOne = "whichOne";
// Description lines of the two games.
const char* const kDescLines[2][3] = {{"desc01", "desc02", "desc03"}, {"desc10", "desc11", "desc12"}};
// Taken once off the whole width and height, not off each side: a 108 x 88 button gives a 100 x 80
// picture box.
constexpr float kPictureInset = 8.f;

}  // namespace

KRAD1* KRAD1::create(const PXAdsData& data) {
    return eng::initAutoreleased(new KRAD1(data));
}

KRAD1::KRAD1(const PXAdsData& record) : TovaEditorBaseLayer(kLayoutName, SwallowAll), data(record) {
    adpanel::addButtons(this, data);
}

bool KRAD1::init() {
    // Must come before flush(), which reads games[0] and games[1] without a check.
    if (data.games.size() < 2) {
        eng::log("AD1: %d games, two are needed; not shown", int(data.games.size()));
        return false;
    }
    if (!TovaEditorBaseLayer::init()) return false;
    flush();
    const float scale = adpanel::fitToScreen(this);
    // Lowers the sprite by half the height lost to scaling: with a window height of 1000 and a
    // scale of 0.8, by 100.
    if (scale < 1.f)
        if (eng::Sprite* which = getSpriteByKey(kWhichOne))
            which->setPositionY(which->getPositionY() - winSize.height * (1.f - scale) / 2.f);
    return true;
}

// Needs the built layout, since it looks up buttons and labels by key. Each call creates new
// picture sprites; a game whose button is absent gets no picture but still its description.
void KRAD1::flush() {
    eng::Sprite** pictures[2] = {&picture0, &picture1};
    for (int game = 0; game < 2; ++game) {
        const PXGameAdsData& info = data.games[size_t(game)];
        if (eng::Sprite* button = getBtnByKey(adpanel::kGameButtons[game][0]); button && button->getParent()) {
            eng::Sprite* picture = eng::Sprite::create();
            picture->setPosition(button->getPosition());
            const eng::Size size = button->getContentSize();
            // The download's answer scales the picture to fit this content size, so it is set
            // before fetchIcon: a 200 x 200 picture in a 100 x 80 box gets the scale 0.4.
            picture->setContentSize(eng::Size(size.width - kPictureInset, size.height - kPictureInset));
            button->getParent()->addChild(picture, button->getLocalZOrder());
            *pictures[game] = picture;
            KRExtensionHelper::getInstance()->fetchIcon(picture, info.picture);
        }
        adpanel::showDescription(this, info.description, kDescLines[game]);
    }
}

void KRAD1::clickBtnBegan(eng::Node*) {}

void KRAD1::clickBtnCancelled(eng::Node*) {}
