#include "desktop/gallery/GalleryStage.h"

#include <cmath>
#include <cstdlib>

#include "app/KRGameHelper.h"
#include "scene/KRGameScene.h"
#include "app/ParamHelper.h"
#include "desktop/gallery/GalleryCatalogue.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SoftwareRenderer.h"
#include "ui/TovaEditorBaseLayer.h"
#include "ui/TovaLanguage.h"

namespace {

// Entrances take 0.2 s, slides 0.3 s and the score count at most 2 s: 2.5 s in ten-frame steps.
// The desktop platform answers only in frames the host counts, so no answer arrives meanwhile.
constexpr int kSettleFrames = 25;
constexpr float kSettleStep = 0.1f;
// Every state draws the same random choices on every run.
constexpr long kSeed = 20261226;

// Every state is shown at the same local time, its countdowns moving with the settle frames only,
// so that two runs draw the same pictures: mid-afternoon, away from any day's or week's turn.
eng::Clock::Seconds galleryMoment() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 5;  // June
    t.tm_mday = 17;  // a Wednesday
    t.tm_hour = 15;
    t.tm_min = 20;
    t.tm_sec = 30;
    t.tm_isdst = -1;
    return eng::Clock::fromLocalTime(t);
}

}  // namespace

const std::vector<GalleryShape>& galleryShapes() {
    static const std::vector<GalleryShape> shapes = {
        {"4x3", eng::Size(1024, 768)},  // 853 points wide
        {"3x2", eng::Size(960, 640)},   // 960: the result screen raises its bottom buttons
        {"16x9", eng::Size(1136, 640)},  // the design size
        {"18x9", eng::Size(1440, 720)},  // 1280
        {"19.5x9", eng::Size(1560, 720)},  // 1387
        {"20x9", eng::Size(1600, 720)},  // 1422, as 2400 x 1080
        {"21x9", eng::Size(1680, 720)},  // 1493, as 2520 x 1080
    };
    return shapes;
}

const std::vector<std::string>& galleryLanguages() {
    static const std::vector<std::string> languages = {"en", "zh"};
    return languages;
}

GalleryStage::GalleryStage(LanguageSwitch setLanguage) : setLanguage_(std::move(setLanguage)) {}

void GalleryStage::enter(const std::string& language, const GalleryShape& shape) {
    const bool newLanguage = language != language_ || !preloaded_;
    language_ = language;
    shape_ = shape;
    setLanguage_(language);
    eng::Director::instance().setFrameSize(shape.framePixels);
    KRGameHelper::initData();  // the visible size and the language
    TovaLanguage::destroyInstance();
    if (!preloaded_) {
        // The tuning values as the game scene reads them at start (prices, gaps, timings).
        if (ParamHelper::getInstance()->getParams().empty()) ParamHelper::getInstance()->initParam();
        KRGameScene::preloadContent();
    }
    else if (newLanguage) KRGameScene::preloadLanguageContent();
    preloaded_ = true;
}

TovaEditorBaseLayer* GalleryStage::show(const GalleryState& state) {
    eng::Clock::setOverride(galleryMoment());
    eng::Director& director = eng::Director::instance();
    eng::Scene* scene = eng::Scene::create();
    if (TovaEditorBaseLayer* backdrop = TovaEditorBaseLayer::create(KRGameScene::kBackgroundLayout))
        scene->addChild(backdrop, KRGameScene::kBackgroundZOrder);
    director.runWithScene(scene);
    director.stepFrame(0.f);  // the new scene enters
    srand48(kSeed);
    eng::RefPtr<TovaEditorBaseLayer> shown(state.build(scene));
    for (int i = 0; i < kSettleFrames; ++i) {
        eng::Clock::advance(kSettleStep);
        director.stepFrame(kSettleStep);
    }
    return shown && shown->getParent() ? shown.get() : nullptr;
}

eng::PixelBuffer GalleryStage::render(float pixelsPerPoint) const {
    eng::Director& director = eng::Director::instance();
    eng::Scene* scene = director.getRunningScene();
    const eng::Size visible = director.getVisibleSize();
    eng::SoftwareRenderer renderer(int(std::lround(visible.width * pixelsPerPoint)),
                                   int(std::lround(visible.height * pixelsPerPoint)), pixelsPerPoint);
    renderer.beginFrame(visible);
    if (scene) scene->visit(renderer, eng::Affine::identity());
    renderer.endFrame();
    return renderer.image();
}
