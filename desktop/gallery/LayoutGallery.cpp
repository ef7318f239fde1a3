#include "desktop/gallery/LayoutGallery.h"

#include <cstdio>

#include "app/KRGameHelper.h"
#include "desktop/host/HostPaths.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Screenshot.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "ui/TovaEditorBaseLayer.h"
#include "ui/TovaEditorConfig.h"
#include "ui/TovaLanguage.h"

namespace desktop {

namespace {

void addAtlas(const char* pattern, int n) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, n);
    const std::string texture = KRGameHelper::rResouceImageName(name);
    eng::TextureCache::instance().addImage(texture);
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(KRGameHelper::rResoucePlistName(name), texture);
}

// One language's pictures; both languages name their frames alike, so the last loaded wins.
void preloadLanguageAtlases(bool chinese) {
    for (int n = 0; n < 3; ++n) addAtlas(chinese ? "chinese%d" : "english%d", n);
}

// The game scene's preload of what every language shares: its atlases and armatures.
void preloadGameResources() {
    for (int n = 0; n < 19; ++n) addAtlas("game%d", n);
    auto armature = [](const std::string& name) {
        eng::ArmatureDataManager::instance().addArmatureFileInfo("", "", KRGameHelper::rResouceArmName(name));
    };
    for (int n = 1; n <= 100; ++n) armature("Armature/AE_Role" + std::to_string(n));
    for (const char* name : {"Armature/AE_stone", "Armature/AE_Logo", "Armature/AE_Crown", "Armature/nearby",
                             "Armature/whole_role", "Armature/video", "Armature/AE_gift", "Armature/dialogue",
                             "Armature/AE_Star", "Armature/AE_Surprise", "Armature/AE_Gashapon", "Armature/AE_Random",
                             "Armature/AE_Fireworks", "Armature/AE_NewRecord", "Armature/AE_Random_Flash"})
        armature(name);
}

}  // namespace

const std::vector<GalleryShape>& galleryShapes() {
    static const std::vector<GalleryShape> shapes = {
        {"4x3", eng::Size(1024, 768)},
        {"16x9", eng::Size(1136, 640)},
        {"19.5x9", eng::Size(1560, 720)},
    };
    return shapes;
}

std::string galleryFileName(const std::string& layout, const std::string& language, const GalleryShape& shape) {
    std::string base = layout;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".xml") == 0) base.resize(base.size() - 4);
    for (char& c : base) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain) c = '_';
    }
    if (base.empty() || base[0] == '.') base = "_" + base;
    return base + "_" + language + "_" + shape.name + ".png";
}

GalleryResult renderGallery(const std::string& dir, const std::function<void(const std::string&)>& setLanguage) {
    GalleryResult result;
    eng::Director& director = eng::Director::instance();
    preloadGameResources();
    std::vector<std::string> layouts;
    for (const auto& entry : TovaEditorConfig::getInstance()->getDescs()) layouts.push_back(entry.first);
    for (const char* language : {"en", "zh"}) {
        setLanguage(language);
        preloadLanguageAtlases(std::string(language) == "zh");
        for (const GalleryShape& shape : galleryShapes()) {
            director.setFrameSize(shape.framePixels);
            KRGameHelper::initData();  // the visible size and the language
            TovaLanguage::destroyInstance();
            for (const std::string& layout : layouts) {
                eng::Scene* scene = eng::Scene::create();
                if (TovaEditorBaseLayer* layer = TovaEditorBaseLayer::create(layout)) scene->addChild(layer);
                director.runWithScene(scene);
                director.stepFrame(0.f);  // the new scene enters
                const std::string path = prepareOutputFile(dir, galleryFileName(layout, language, shape));
                if (path.empty() || !eng::saveScreenshot(path, shape.framePixels)) {
                    eng::log("gallery: no picture of %s", layout.c_str());
                    result.ok = false;
                    continue;
                }
                result.written.push_back(path);
            }
        }
    }
    return result;
}

}  // namespace desktop
