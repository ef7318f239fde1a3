/*
 * Takes a snapshot of the running scene by walking its node tree. survey() goes down from the
 * scene, records each layout-built layer it meets, notes the menus and results that are leaving,
 * and has addButtons() collect that layer's touch points. Nothing is kept between calls, and the
 * node pointers handed out are borrowed from the tree.
 */
#include "tests/monkey/ScreenSurvey.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "screens/KRMainUI.h"
#include "screens/KRResultUI.h"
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
        // The layer must give back this very node for the name, so a child that merely has a name,
        // or shares one with a button, is not taken.
        if (!child->getName().empty() && layer.getBtnByKey(child->getName()) == child) {
            const eng::Rect box = child->getBoundingBox();
            // The box is in the space of the child's parent, so node converts the centre, not
            // child.
            out.push_back(node->convertToWorldSpace(eng::Vec2(box.midX(), box.midY())));
        }
        // A nested layout-built layer reports its own buttons.
        if (!dynamic_cast<TovaEditorBaseLayer*>(child)) addButtons(layer, child, out);
    }
}

void survey(eng::Node* node, ScreenSurvey& out) {
    // A hidden or stopped node cuts off its whole subtree.
    if (!node->isRunning() || !node->isVisible()) return;
    if (auto* layer = dynamic_cast<TovaEditorBaseLayer*>(node)) {
        out.screenNames.push_back(classNameOf(*layer));
        const auto* menu = dynamic_cast<const KRMainUI*>(layer);
        const auto* result = dynamic_cast<const KRResultUI*>(layer);
        if ((menu && menu->isLeaving()) || (result && result->isLeaving()))
            out.leaving.emplace_back(layer, out.screenNames.back());
        if (shownOnScreen(layer)) addButtons(*layer, layer, out.buttons);
    }
    // Goes on below a layer too: addButtons() stops at nested layers, so their buttons are listed
    // once, when the walk reaches them here.
    for (eng::Node* child : node->getChildren()) survey(child, out);
}

}  // namespace

std::string classNameOf(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

long ScreenSurvey::staying(const std::string& name) const {
    const long all = std::count(screenNames.begin(), screenNames.end(), name);
    // survey() puts each leaving screen in screenNames as well, so two KRMainUI with one leaving
    // give 2 - 1 = 1.
    const long gone = std::count_if(leaving.begin(), leaving.end(), [&](const auto& l) { return l.second == name; });
    return all - gone;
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
