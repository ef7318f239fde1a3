/*
 * Switches one layer between hidden, full and light presentation by setting three things together:
 * its own visibility, that of the dim layer and the enabled state of the touch listener. The
 * listener's state is also the answer of isBlockingTouches(), which the back key handler asks, so
 * touches and the back key are blocked or released together. addUI() has to run before any of the
 * switching methods, since they use the dim layer and the listener without a test.
 */
#include "ui/KRWaitLayer.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "ui/KRUIFacts.h"

namespace {

const char* const kFolder = "GameImage/UniverImage/WaitLayer/";

}  // namespace

KRWaitLayer* KRWaitLayer::create() { return eng::makeAutoreleased<KRWaitLayer>(); }

bool KRWaitLayer::init() {
    if (!eng::Layer::init()) return false;
    addUI();
    return true;
}

void KRWaitLayer::addUI() {
    dimLayer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150));
    dimLayer->setVisible(false);
    addChild(dimLayer);

    listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming every touch is what makes swallowing take effect; whether touches get here at all
    // is decided by enabling the listener.
    listener->onTouchBegan = [](eng::Touch*) { return true; };
    eng::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    // While it blocks touches, the back key reaches nothing beneath it either.
    eng::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(
        eng::EventListenerBackKey::create([this] { return isBlockingTouches(); }), this);

    // Starts hidden and lets touches through; this needs both the dim layer and the listener made
    // above.
    hideSelf();

    const std::string folder = kFolder;
    eng::ArmatureDataManager::instance().addArmatureFileInfo(folder + "PX_loading0.png", folder + "PX_loading0.plist",
                                                             folder + "PX_loading.ExportJson");
    // Without the animation the layer still dims and blocks.
    if (eng::Armature* loading = eng::Armature::create("PX_loading")) {
        loading->getAnimation()->play("PX_loading", -1, -1);
        loading->setPosition(KRUIFacts::getScreenCenter());
        addChild(loading);
    }
}

void KRWaitLayer::enableTouch() { listener->setEnabled(true); }

void KRWaitLayer::disEnableTouch() { listener->setEnabled(false); }

bool KRWaitLayer::isBlockingTouches() const { return listener->isEnabled(); }

void KRWaitLayer::showSelf() {
    enableTouch();
    setVisible(true);
    dimLayer->setVisible(true);
}

void KRWaitLayer::hideSelf() {
    disEnableTouch();
    setVisible(false);
    dimLayer->setVisible(false);
}

// The listener is switched off explicitly, because showSelf() may have left it on.
void KRWaitLayer::showLoading() {
    disEnableTouch();
    setVisible(true);
    dimLayer->setVisible(false);
}

void KRWaitLayer::hideLoading() {
    disEnableTouch();
    setVisible(false);
    dimLayer->setVisible(false);
}
