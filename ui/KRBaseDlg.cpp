/*
 * Runs a dialog's entrance and exit as timed action sequences around the layout that the base
 * class builds. init() builds first, because the centring needs the design size, then queues the
 * centring and the entrance; both wait until the dialog is in the tree and has a parent. The mask
 * is a sibling of the dialog, not a child, so it doesn't take part in the scaling, but it has to
 * be added, hidden and removed separately. A tap outside the panel goes through close(), which
 * ends in leaveScreen().
 */
#include "ui/KRBaseDlg.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "ui/KRUISound.h"

namespace {

constexpr float kStep = 0.05f;

}  // namespace

KRBaseDlg::KRBaseDlg(const std::string& layoutName) : TovaEditorBaseLayer(layoutName, SwallowAll) {}

KRBaseDlg::~KRBaseDlg() {
    // A mask that never reached the tree still holds its (paused) fade-in, which keeps it alive.
    if (mask && !mask->getParent()) mask->stopAllActions();
}

bool KRBaseDlg::init() {
    if (!TovaEditorBaseLayer::init()) return false;
    KRUISound::play(KRUISound::kDialogOpen);
    // Centring converts through the parent, which a dialog still in init() normally lacks, so it
    // is put off to an action.
    runAction(eng::CallFunc::create([this] { setPositionAndAnchor(); }));
    enterAction();
    return true;
}

void KRBaseDlg::enterAction() {
    mask = eng::LayerColor::create(eng::Color4B(40, 40, 40, 153), winSize.width * 2.f, winSize.height * 2.f);
    mask->setPosition(-winSize.width, -winSize.height);
    mask->setVisible(false);
    // Waits (paused) until the mask is in the tree.
    mask->runAction(eng::Sequence::create({eng::Show::create(), eng::FadeTo::create(kStep, 135),
                                           eng::FadeTo::create(kStep, 183), eng::FadeTo::create(kStep, 204),
                                           eng::FadeTo::create(kStep, 216)}));
    setScale(0.f);
    // The parent is looked up when the action runs, not when it is created; the getParent() test
    // on the mask keeps it from being added twice.
    runAction(eng::Sequence::create({eng::CallFunc::create([this] {
                                         if (eng::Node* parent = getParent())
                                             if (mask && !mask->getParent()) parent->addChild(mask.get(), kMaskZOrder);
                                     }),
                                     eng::ScaleTo::create(kStep, 0.5f), eng::ScaleTo::create(kStep, 0.75f),
                                     eng::ScaleTo::create(kStep, 0.85f), eng::ScaleTo::create(kStep, 1.16f)}));
}

void KRBaseDlg::setPositionAndAnchor() {
    const float w = desc.width, h = desc.height;
    const float W = winSize.width, H = winSize.height;
    eng::Vec2 centre(W / 2.f, H / 2.f);
    if (eng::Node* parent = getParent()) centre = parent->convertToNodeSpace(centre);
    setPosition(centre.x - w / 2.f, centre.y - h / 2.f);
    const eng::Vec2 anchor = getAnchorPoint();
    // The scale pivot moves from the screen's centre to the panel's. With a 400 wide design on a
    // 1136 wide screen and an anchor x of 0.5, it becomes 0.5 - 368/1136, about 0.176, which is
    // 200/1136. The shift starts from the current anchor, so a second call would shift it again.
    setAnchorPoint(eng::Vec2(anchor.x - (W / 2.f - w / 2.f) / W, anchor.y - (H / 2.f - h / 2.f) / H));
}

void KRBaseDlg::leaveScreen() {
    if (!getParent()) return;  // nothing to leave; the exit would only hold the dialog
    if (mask) {
        eng::LayerColor* m = mask.get();
        // The mask runs its own exit, so the plain pointer in the last step is still valid when
        // that step runs. Its four steps take 0.2 s, as long as the dialog's scaling.
        mask->runAction(eng::Sequence::create({eng::FadeTo::create(kStep, 216), eng::FadeTo::create(kStep, 204),
                                               eng::FadeTo::create(kStep, 183), eng::FadeTo::create(kStep, 135),
                                               eng::CallFunc::create([m] { m->removeFromParent(); })}));
    }
    runAction(eng::Sequence::create({eng::ScaleTo::create(kStep, 1.16f), eng::ScaleTo::create(kStep, 0.85f),
                                     eng::ScaleTo::create(kStep, 0.75f), eng::ScaleTo::create(kStep, 0.5f),
                                     eng::CallFunc::create([this] { closeHandle(); })}));
}

void KRBaseDlg::clickOutPanel() { close(); }

void KRBaseDlg::setVisible(bool visible) {
    // There is no mask until enterAction() has made one.
    if (mask) mask->setVisible(visible);
    TovaEditorBaseLayer::setVisible(visible);
}
