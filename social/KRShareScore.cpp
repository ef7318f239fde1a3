/*
 * Writes the score, moves the two ornaments to its edges and then places the role.
 */
#include "social/KRShareScore.h"

#include "social/KRChallengeText.h"

KRShareScore* KRShareScore::create(int score, int roleId) {
    return eng::initAutoreleased(new KRShareScore(score, roleId));
}

KRShareScore::KRShareScore(int runScore, int role) : KRSharePicture(kLayoutName), score(runScore), roleId(role) {}

bool KRShareScore::init() {
    if (!KRSharePicture::init()) return false;
    flush();
    return true;
}

void KRShareScore::flush() {
    eng::Label* label = getLabelByKey(kScore);
    // Written before measuring, since the ornaments depend on the width of the final number.
    challenge::setInt(label, score);
    if (label) {
        // The content size is unscaled, hence the factor: 200 wide at scale 0.5 gives a half width
        // of 50, so the ornaments stand 80 to either side of x.
        const float halfWidth = label->getContentSize().width * 0.5f * label->getScaleX();
        const float x = label->getPositionX();
        if (eng::Sprite* left = getSpriteByKey(kLeft)) left->setPositionX(x - halfWidth - kOrnamentGap);
        if (eng::Sprite* right = getSpriteByKey(kRight)) right->setPositionX(x + halfWidth + kOrnamentGap);
    }
    placeRole(roleId);
}
