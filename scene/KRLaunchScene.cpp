/*
 * Loads the logo's texture, frames and armature, then runs a chain of callbacks that ends in the
 * game scene. init builds the white background and a fully transparent logo; the end of the
 * fade-in calls logoShown, which starts the movement; the movement's end calls logoPlayEnd, which
 * goes on to nextScene at once or by way of the advice picture. The logo is found again by its
 * node names, not through a member. loaded_ pairs the loading with one release, and leaving_ lets
 * only the first nextScene act.
 */
#include "scene/KRLaunchScene.h"

#include <cmath>

#include "app/KRGameHelper.h"
#include "scene/KRGameScene.h"
#include "app/KRTrace.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "roles/KRSoundHelper.h"

namespace {

const char* const kLogoName = "Logo";
const char* const kLogoArmature = "PX_VuzUrIr";
const char* const kLogoArmatureName = "ArmLogo";
const char* const kLogoMovement = "vuzurir";
const char* const kLineBone = "lineTxt";
const char* const kLineFrameEnglish = "PX_VuzUrIr/lineTxt_en.png";
const char* const kLaunchSound = "SoundFiles/shanping.mp3";
const char* const kAdvicePicture = "LaunchResource/Advice.png";
const char* const kVersionPicture = "LaunchResource/Version.png";

eng::Size visibleSize() { return eng::Director::instance().getVisibleSize(); }

// A square screen counts as portrait, since the width must be strictly greater.
bool landscape() {
    const eng::Size s = visibleSize();
    return s.width > s.height;
}

}  // namespace

eng::Scene* KRLaunchScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    // When the layer can't be made the caller still gets a scene, only an empty one.
    if (KRLaunchScene* layer = create()) scene->addChild(layer);
    return scene;
}

KRLaunchScene* KRLaunchScene::create() { return eng::makeAutoreleased<KRLaunchScene>(); }

KRLaunchScene::~KRLaunchScene() { releaseResource(); }

bool KRLaunchScene::init() {
    if (!eng::Layer::init()) return false;
    loadResource();
    addUI();
    return true;
}

void KRLaunchScene::loadResource() {
    // The frames are cut from this texture, so the picture goes into the cache before them.
    eng::TextureCache::instance().addImage(kTexture);
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kFrames, kTexture);
    eng::ArmatureDataManager::instance().addArmatureFileInfo(kAnimationFile);
    loaded_ = true;
}

// Undoes loadResource in reverse order, the frames before the texture they use. The flag makes a
// second call do nothing, so an explicit release may be followed by the destructor's.
void KRLaunchScene::releaseResource() {
    if (!loaded_) return;
    loaded_ = false;
    eng::ArmatureDataManager::instance().removeArmatureFileInfo(kAnimationFile);
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kFrames);
    eng::TextureCache::instance().removeTextureForKey(kTexture);
}

// A 1536x2048 screen has r = 0.75, which matches 3:4 at index 1, so the scale is 1536 / 768 = 2. A
// 2400x1080 screen has r = 2.22, which is nearest to 16:9, and gets 2400 / 1136 = 2.11.
float KRLaunchScene::getScaleRatio() {
    const eng::Size s = visibleSize();
    const float w = s.width, h = s.height;
    const float r = w / h;
    // The nearest of three common aspect ratios wins; ties go to the earlier one.
    const float ratios[3] = {landscape() ? 16.f / 9.f : 9.f / 16.f, landscape() ? 4.f / 3.f : 3.f / 4.f,
                             landscape() ? 3.f / 2.f : 2.f / 3.f};
    // Parallel to the ratios above: the entry at the winning index is the width at which the scale
    // is 1, so both arrays must keep the same order.
    const float widths[3] = {landscape() ? 1136.f : 640.f, landscape() ? 1024.f : 768.f, landscape() ? 960.f : 640.f};
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(r - ratios[i]) < std::fabs(r - ratios[best])) best = i;
    return w / widths[best];
}

// Returns a layer even when the armature can't be made; logoShown then finds no logo and moves on.
// Cascading opacity lets a fade run on the layer reach the logo inside it.
eng::Layer* KRLaunchScene::createLogoLayer() {
    eng::Layer* layer = eng::Layer::create();
    layer->setCascadeOpacityEnabled(true);
    eng::Armature* logo = eng::Armature::create(kLogoArmature);
    if (!logo) return layer;
    logo->setName(kLogoArmatureName);
    const float scale = getScaleRatio() * 0.853f;
    logo->setScale(scale);
    const eng::Size s = visibleSize();
    // The landscape offset follows the scale: at 1136x640 the scale is 0.853, so y is 320 - 30.7 =
    // 289.3.
    if (landscape()) logo->setPosition(s.width / 2.f, s.height / 2.f - 36.f * scale);
    else logo->setPosition(s.width / 2.f, s.height / 2.f);
    logo->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature*, eng::MovementEventType type, const std::string&) {
            if (type == eng::MovementEventType::Complete) logoPlayEnd();
        });
    layer->addChild(logo);
    return layer;
}

void KRLaunchScene::addUI() {
    KRTrace::emit("scene", "launch");
    const eng::Size s = visibleSize();
    eng::LayerColor* white = eng::LayerColor::create(eng::Color4B(255, 255, 255, 255), s.width, s.height);
    white->setPosition(0.f, 0.f);
    addChild(white);
    eng::Layer* logo = createLogoLayer();
    logo->setName(kLogoName);
    addChild(logo);
    // Hidden before the fade starts; the movement waits for the end of the fade, so none of it
    // plays while the logo is still half transparent.
    logo->setOpacity(0);
    logo->runAction(eng::Sequence::create({eng::FadeIn::create(0.3f), eng::CallFunc::create([this] { logoShown(); })}));
}

void KRLaunchScene::logoShown() {
    eng::Node* logoLayer = getChildByName(kLogoName);
    auto* logo = logoLayer ? dynamic_cast<eng::Armature*>(logoLayer->getChildByName(kLogoArmatureName)) : nullptr;
    // Scheduled before the logo is checked, so the timer is set with or without a logo.
    scheduleOnce([](float) { KRSoundHelper::GetInstance()->playSound(kLaunchSound, false); }, 0.45f, kSoundTimerKey);
    if (!logo) {
        // Without the logo animation there is nothing to wait for.
        logoPlayEnd();
        return;
    }
    logo->getAnimation()->play(kLogoMovement);
    if (!KRGameHelper::isChineseLanguage()) {
        if (eng::Bone* line = logo->getBone(kLineBone)) {
            // The English picture goes in as display 1 and is then selected by that same index, so
            // the two numbers must agree.
            line->addDisplay(kLineFrameEnglish, 1);
            line->changeDisplayWithIndex(1, true);
        }
    }
}

// Reached from the movement's Complete event, or straight from logoShown when there is no logo.
void KRLaunchScene::logoPlayEnd() {
    if (!KRGameHelper::isChineseLanguage()) {
        nextScene();
        return;
    }
    if (eng::Node* logo = getChildByName(kLogoName))
        logo->runAction(eng::Sequence::create({eng::FadeOut::create(0.3f), eng::RemoveSelf::create()}));
    eng::Layer* advice = createAdviceLayer();
    addChild(advice);
    advice->setOpacity(0);
    // The first delay equals the logo's fade-out, so the two pictures don't overlap. nextScene
    // runs after 0.3 + 0.2 + 2.0 = 2.5 seconds.
    advice->runAction(eng::Sequence::create({eng::DelayTime::create(0.3f), eng::FadeIn::create(0.2f),
                                             eng::DelayTime::create(2.0f),
                                             eng::CallFunc::create([this] { nextScene(); })}));
}

eng::Layer* KRLaunchScene::createAdviceLayer() {
    const eng::Size s = visibleSize();
    const float ratio = getScaleRatio();
    eng::Layer* layer = eng::Layer::create();
    layer->setCascadeOpacityEnabled(true);

    // A picture that can't be loaded is left out; the bar and the timing stay the same.
    if (eng::Sprite* advice = eng::Sprite::create(kAdvicePicture)) {
        advice->setScale(ratio);
        advice->setPosition(s.width / 2.f, s.height / 2.f + ratio * (landscape() ? 30.f : 48.f));
        layer->addChild(advice);
    }
    eng::LayerColor* bar = eng::LayerColor::create(eng::Color4B(255, 217, 100, 255), s.width, 100.f);
    bar->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    bar->setPosition(0.f, 0.f);
    // Only the height is scaled, as the width is already the screen's. With the anchor on the
    // bottom edge the bar grows upward: a ratio of 1.5 makes it 150 high.
    bar->setScale(1.f, ratio);
    layer->addChild(bar);
    if (eng::Sprite* version = eng::Sprite::create(kVersionPicture)) {
        version->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        version->setPosition(s.width / 2.f, 0.f);
        version->setScale(ratio);
        layer->addChild(version);
    }
    return layer;
}

void KRLaunchScene::nextScene() {
    if (leaving_) return;
    leaving_ = true;
    KRGameScene* game = KRGameScene::create();
    if (!game) return;
    eng::Director::instance().replaceScene(eng::TransitionFade::create(0.5f, game, eng::Color3B(255, 255, 255)));
}
