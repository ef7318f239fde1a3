/*
 * Fills a share picture from three strings kept since construction. init() first lets the base
 * build and size the layer, because flush() looks its nodes up by key. flush() then requests both
 * pictures and writes the boast.
 */
#include "social/KRShareChallenge.h"

#include "ads/KRExtensionHelper.h"
#include "social/KRRankText.h"
#include "social/KRChallengeText.h"

namespace {
// A missing sprite or an empty address is skipped, which leaves the layout's picture in place.
void fetch(eng::Sprite* sprite, const std::string& url) {
    if (sprite && !url.empty()) KRExtensionHelper::getInstance()->fetchIcon(sprite, url);
}
}  // namespace

KRShareChallenge* KRShareChallenge::create(const std::string& myAvatar, const std::string& otherIcon,
                                           const std::string& otherName) {
    return eng::initAutoreleased(new KRShareChallenge(myAvatar, otherIcon, otherName));
}

KRShareChallenge::KRShareChallenge(const std::string& mine, const std::string& theirs, const std::string& name)
    : KRSharePicture(kLayoutName), myAvatar(mine), otherIcon(theirs), otherName(name) {}

bool KRShareChallenge::init() {
    if (!KRSharePicture::init()) return false;
    flush();
    return true;
}

void KRShareChallenge::flush() {
    fetch(getSpriteByKey(kIcon1), myAvatar);
    fetch(getSpriteByKey(kIcon2), otherIcon);
    eng::Label* content = getLabelByKey(kContent);
    if (content) {
        content->setMaxLineWidth(kContentWidth);
        content->setHorizontalAlignment(eng::TextHAlignment::Center);
    }
    // The name goes in as plain data, so a '%' typed in it is shown as it is and not read as a
    // placeholder.
    challenge::setText(content, fillTextPlaceholder(challenge::text(kContentText), otherName));
}
