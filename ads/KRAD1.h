#pragma once
// The platform's advertisement panel for the position "game1": two of the makers' games, each
// with its picture and a three-line description; touching a game opens it on the platform.
// A record with fewer than two games makes no panel (create() gives null).
#include <array>
#include <string>

#include "platform/KRPlatformRecords.h"
#include "ui/TovaEditorBaseLayer.h"

// Shared by both advertisement panels.
namespace adpanel {

constexpr int kDescFontSize = 30;
constexpr int kDescWidth = 250;
constexpr int kDimZOrder = -9999;
constexpr int kDimOpacity = 204;

// A description in three lines that fit kDescWidth at kDescFontSize: the longest leading part
// that fits, the same for the rest, and what remains (ended with "..." when it does not fit).
// Lines break between characters, never inside one.
std::array<std::string, 3> splitDescription(const std::string& text);

// Centres the panel on the screen, or scales it to the screen's width when it is wider; then
// puts a dimming layer behind it. Returns the scale.
float fitToScreen(TovaEditorBaseLayer* panel);

// Writes a game's description, split into three lines, into the labels under `lineKeys`.
void showDescription(TovaEditorBaseLayer* panel, const std::string& description, const char* const lineKeys[3]);

// Each game's two buttons: its icon and its picture (or second icon).
extern const char* const kGameButtons[2][2];

// The panel's buttons: the close button closes `panel`, either button of a game opens that game
// on the platform. `data` is the panel's own record.
void addButtons(TovaEditorBaseLayer* panel, const PXAdsData& data);

}  // namespace adpanel

class KRAD1 : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "AD1.xml";

    // Null when the record holds fewer than two games.
    static KRAD1* create(const PXAdsData& data);
    explicit KRAD1(const PXAdsData& data);

    // Builds the layout, fills it, fits it to the screen and dims what lies beneath.
    bool init() override;
    void flush();
    void clickBtnBegan(eng::Node* button) override;
    void clickBtnCancelled(eng::Node* button) override;

    const PXAdsData& getData() const { return data; }
    // The sprites the game pictures are loaded into.
    eng::Sprite* getPictureSprite(int game) const { return game == 0 ? picture0 : picture1; }

protected:
    PXAdsData data;

private:
    eng::Sprite* picture0 = nullptr;  // in "iconBtn00"'s parent
    eng::Sprite* picture1 = nullptr;  // in "iconBtn10"'s parent
};
