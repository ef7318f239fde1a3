#include "tests/monkey/ScreenSurvey.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "ui/TovaEditorBaseLayer.h"

namespace monkey {

namespace {

bool shownOnScreen(const eng::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void addButtons(const TovaEditorBaseLayer& layer, eng::Node* node, std::vector<eng::Vec2>& out) {
    for (eng::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (!child->getName().empty() && layer.getBtnByKey(child->getName()) == child) {
            const eng::Rect box = child->getBoundingBox();
            out.push_back(node->convertToWorldSpace(eng::Vec2(box.midX(), box.midY())));
        }
        // A nested layout-built layer reports its own buttons.
        if (!dynamic_cast<TovaEditorBaseLayer*>(child)) addButtons(layer, child, out);
    }
}

void survey(eng::Node* node, ScreenSurvey& out) {
    if (!node->isRunning() || !node->isVisible()) return;
    if (auto* layer = dynamic_cast<TovaEditorBaseLayer*>(node)) {
        out.screenNames.push_back(classNameOf(*layer));
        if (shownOnScreen(layer)) addButtons(*layer, layer, out.buttons);
    }
    for (eng::Node* child : node->getChildren()) survey(child, out);
}

}  // namespace

std::string classNameOf(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

ScreenSurvey ScreenSurvey::ofRunningScene() {
    ScreenSurvey out;
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene) return out;
    out.sceneName = classNameOf(*scene);
    // A plain scene is named by the layer it was made for (the launch scene's logo layer).
    if (typeid(*scene) == typeid(eng::Scene) && !scene->getChildren().empty())
        out.sceneName += "(" + classNameOf(*scene->getChildren().front()) + ")";
    survey(scene, out);
    return out;
}

}  // namespace monkey
