/*
 * Ties five avatar buttons to the recommended opponents by index and passes a tap on to the owning
 * panel, which picks the dialog that follows.
 */
#include "social/KRChallengeThem.h"

#include <algorithm>
#include <string>

#include "ads/KRExtensionHelper.h"
#include "app/TovaGlobal.h"
#include "social/KRChallengePanel.h"

KRChallengeThem* KRChallengeThem::create(const std::vector<RecommendedTargetInfo>& targets) {
    return eng::initAutoreleased(new KRChallengeThem(targets));
}

KRChallengeThem::KRChallengeThem(const std::vector<RecommendedTargetInfo>& list)
    : TovaEditorBaseLayer(kLayoutName, PassThrough), targets(list) {
    onButton(kMoreBtn, [this] {
        if (!owner) return;
        TovaGlobal::dispatchOpenPXNearEvent();
        // The panel is hidden at once and closed last, since this strip is its child.
        owner->setVisible(false);
        owner->close();
    });
    // The index is captured by value, so each button keeps its own.
    for (int i = 0; i < kIconCount; ++i) onButton(iconKey(i), [this, i] { challengeTarget(i); });
}

bool KRChallengeThem::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    setContentSize(eng::Size(desc.width, desc.height));
    flush();
    return true;
}

std::string KRChallengeThem::iconKey(int index) { return "icon" + std::to_string(index); }

void KRChallengeThem::flush() {
    // Three opponents fill icons 0 to 2 and hide 3 and 4; with seven, the last two are left out.
    const int shown = std::min<int>(int(targets.size()), kIconCount);
    for (int i = 0; i < kIconCount; ++i) {
        eng::Sprite* icon = getBtnByKey(iconKey(i));
        if (!icon) continue;
        if (i >= shown) {
            icon->setVisible(false);
            continue;
        }
        icon->setTag(i);
        if (!targets[size_t(i)].avatar.empty()) KRExtensionHelper::getInstance()->fetchIcon(icon, targets[size_t(i)].avatar);
    }
}

void KRChallengeThem::challengeTarget(int index) {
    // All five buttons have handlers whatever the list's length, so an index past its end is
    // dropped here.
    if (!owner || index < 0 || size_t(index) >= targets.size()) return;
    RankUserInfo target;
    target.uid = targets[size_t(index)].uid;
    target.name = targets[size_t(index)].nickname;
    target.avatar = targets[size_t(index)].avatar;
    owner->openChallengeLaunchDlg(target);
}
