#pragma once
// The dialogs of a run's end, opened on a plain screen with the shipped layouts and pictures;
// buttons are tapped where they are drawn, and the revive and open-platform events are recorded.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/TovaGlobal.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "tests/game/gameplay/RunTestSupport.h"
#include "ui/TovaEditorBaseLayer.h"

namespace offertest {

class OfferDialogTest : public runtest::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        runtest::preloadRunAtlases();
        screen = eng::Layer::create();
        harness.scene()->addChild(screen);
        eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
        listeners.emplace_back(events.addCustomEventListener(TovaGlobal::s_reviveEnent, [this](eng::EventCustom* e) {
            reviveAnswers.push_back(int(TovaGlobal::eventValue(e)));
        }));
        listeners.emplace_back(events.addCustomEventListener(TovaGlobal::s_openPXEvent, [this](eng::EventCustom* e) {
            openPages.push_back(TovaGlobal::eventValue(e));
        }));
    }
    void TearDown() override {
        for (const auto& l : listeners) eng::Director::instance().eventDispatcher().removeEventListener(l.get());
    }
    // Adds the dialog and lets its entrance finish.
    template <class T>
    T* open(T* dialog, int z = 9999) {
        EXPECT_NE(dialog, nullptr);
        screen->addChild(dialog, z);
        harness.stepSeconds(0.3);
        return dialog;
    }
    eng::Vec2 centreOf(TovaEditorBaseLayer* dialog, const std::string& key) {
        eng::Sprite* button = dialog->getBtnByKey(key);
        EXPECT_NE(button, nullptr) << key;
        if (!button) return eng::Vec2();
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    void tapButton(TovaEditorBaseLayer* dialog, const std::string& key) { harness.tap(centreOf(dialog, key)); }
    // Steps past a dialog's exit; true when it has left its parent.
    bool closedAfterExit(eng::Node* dialog) {
        eng::RefPtr<eng::Node> keep(dialog);
        harness.stepSeconds(0.3);
        return dialog->getParent() == nullptr;
    }
    template <class T>
    int childrenOf(eng::Node* parent) {
        int n = 0;
        for (eng::Node* child : parent->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    template <class T>
    T* childOf(eng::Node* parent) {
        for (eng::Node* child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }

    eng::Layer* screen = nullptr;
    std::vector<int> reviveAnswers;
    std::vector<long> openPages;
    std::vector<eng::RefPtr<eng::EventListenerCustom>> listeners;
};

}  // namespace offertest
