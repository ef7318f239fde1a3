/*
 * Shows a platform's picture and two games in a panel, using the adpanel helpers for buttons,
 * descriptions and fitting. Handlers are registered in the constructor, and init() checks the
 * record before flush() starts the downloads.
 */
#include "ads/KRAD2.h"

#include "ads/KRAD1.h"
#include "ads/KRExtensionHelper.h"
#include "engine/base/Log.h"
#include "platform/KRIosAndroid.h"

namespace {

const char* const kPlatformSlot = "pxBtn2";
// Buttons (the first also shows the game's icon) and description lines of the two games.
const char* const kDescLines[2][3] = {{"desc00", "desc01", "desc02"}, {"desc10", "desc11", "desc12"}};

}  // namespace

KRAD2* KRAD2::create(const PXAdsData& data) {
    return eng::initAutoreleased(new KRAD2(data));
}

KRAD2::KRAD2(const PXAdsData& record) : TovaEditorBaseLayer(kLayoutName, SwallowAll), data(record) {
    adpanel::addButtons(this, data);
}

bool KRAD2::init() {
    // flush() reads games[0], games[1] and platforms[0] unchecked, so this test has to precede it.
    if (data.games.size() < 2 || data.platforms.empty()) {
        eng::log("AD2: %d games and %d platform pictures, two and one are needed; not shown", int(data.games.size()),
                 int(data.platforms.size()));
        return false;
    }
    if (!TovaEditorBaseLayer::init()) return false;
    flush();
    adpanel::fitToScreen(this);
    return true;
}

void KRAD2::flush() {
    if (eng::Sprite* slot = getBtnByKey(kPlatformSlot); slot && slot->getParent()) {
        platformPicture = eng::Sprite::create();
        const eng::Size size = slot->getContentSize();
        // Half the slot's size is added to its position: a 60 x 40 slot at (100, 50) puts the
        // picture at (130, 70).
        platformPicture->setPosition(slot->getPositionX() + size.width / 2.f, slot->getPositionY() + size.height / 2.f);
        slot->getParent()->addChild(platformPicture, slot->getLocalZOrder());
        // The box that the loaded picture is scaled to fit, twice the slot each way: 120 x 80 for
        // a 60 x 40 slot.
        platformPicture->setContentSize(eng::Size(size.width * 2.f, size.height * 2.f));
        KRExtensionHelper::getInstance()->fetchIcon(platformPicture, data.platforms[0].picture);
    }
    for (int game = 0; game < 2; ++game) {
        const PXGameAdsData& info = data.games[size_t(game)];
        // The icon goes into the button sprite itself, so no extra sprite is made as in KRAD1.
        if (eng::Sprite* icon = getBtnByKey(adpanel::kGameButtons[game][0]))
            KRExtensionHelper::getInstance()->fetchIcon(icon, info.icon);
        adpanel::showDescription(this, info.description, kDescLines[game]);
    }
}

void KRAD2::clickBtnBegan(eng::Node*) {}

void KRAD2::clickBtnCancelled(eng::Node*) {}
